/*
 * Copies the shared text box keys and the selected-item colour from a record.
 */
#include "CSimpleComboBoxStyle.h"

#include "CStyleRecord.h"

QStringList CSimpleComboBoxStyle::apply(const QVariantMap &record)
{
    CStyleRecord style(record);
    takeShared(style);
    style.takeColor("colorSelectedItem", colorSelectedItem);
    return style.taken();
}
