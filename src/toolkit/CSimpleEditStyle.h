#pragma once

#include <QString>
#include <QVariantMap>

// The look of one edit field. Colours are 24-bit RGB integers.
class CSimpleEditStyle
{
public:
    uint colorText = 0x404040;
    uint colorBackground = 0xFFFFFF;
    uint colorBorder = 0x4080C0;
    uint colorBackgroundDisabled = 0xC0C0C0;
    uint colorBorderDisabled = 0x808080;
    uint colorHint = 0xA0A0A0;
    QString fontFamily = QStringLiteral("Arial");
    qreal thicknessBorder = 1;
    bool transparentBackground = false;
    // false: the family is a device font; true: one registered from the resource package.
    bool fontEmbed = false;

    // Takes each key of the record that holds a value other than 0, false, null or "";
    // every other key leaves its field as it was. Returns the names of the keys taken.
    QStringList apply(const QVariantMap &record);
};
