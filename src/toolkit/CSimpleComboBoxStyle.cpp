#include "CSimpleComboBoxStyle.h"

#include "CStyleRecord.h"

QStringList CSimpleComboBoxStyle::apply(const QVariantMap &record)
{
    CStyleRecord style(record);
    style.takeColor("colorText", colorText);
    style.takeColor("colorBackground", colorBackground);
    style.takeColor("colorBorder", colorBorder);
    style.takeColor("colorBackgroundDisabled", colorBackgroundDisabled);
    style.takeColor("colorBorderDisabled", colorBorderDisabled);
    style.takeColor("colorSelectedItem", colorSelectedItem);
    style.takeColor("colorHint", colorHint);
    style.take("fontFamily", fontFamily);
    style.take("thicknessBorder", thicknessBorder);
    return style.taken();
}
