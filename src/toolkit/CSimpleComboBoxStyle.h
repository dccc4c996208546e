#pragma once

#include "CTextBoxStyle.h"

#include <QStringList>
#include <QVariantMap>

// The look of one combo box: the text box's, and the colour of the selected list item.
class CSimpleComboBoxStyle : public CTextBoxStyle
{
public:
    uint colorSelectedItem = 0xC0C0F0;

    // Takes each key of the record that holds a value other than 0, false, null or "";
    // returns the names of the keys taken.
    QStringList apply(const QVariantMap &record);
};
