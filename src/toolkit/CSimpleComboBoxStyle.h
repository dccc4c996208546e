#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The look of one combo box. Colours are 24-bit RGB integers.
class CSimpleComboBoxStyle
{
public:
    uint colorText = 0x404040;
    uint colorBackground = 0xFFFFFF;
    uint colorBorder = 0x4080C0;
    uint colorBackgroundDisabled = 0xC0C0C0;
    uint colorBorderDisabled = 0x808080;
    uint colorSelectedItem = 0xC0C0F0;
    uint colorHint = 0xA0A0A0;
    QString fontFamily = QStringLiteral("Arial");
    qreal thicknessBorder = 1;

    // Takes each key of the record that holds a value other than 0, false, null or "";
    // returns the names of the keys taken.
    QStringList apply(const QVariantMap &record);
};
