#include "CSimpleComboBoxStyle.h"

#include "CSimpleEditStyle.h"

QStringList CSimpleComboBoxStyle::apply(const QVariantMap &record)
{
    QStringList taken;
    auto take = [&](const char *key, auto &field, auto convert) {
        const QVariant value = record.value(QLatin1String(key));
        if (CSimpleEditStyle::isSetValue(value)) {
            field = convert(value);
            taken.append(QLatin1String(key));
        }
    };
    auto toColor = [](const QVariant &v) { return uint(v.toLongLong()) & 0xFFFFFF; };
    take("colorText", colorText, toColor);
    take("colorBackground", colorBackground, toColor);
    take("colorBorder", colorBorder, toColor);
    take("colorBackgroundDisabled", colorBackgroundDisabled, toColor);
    take("colorBorderDisabled", colorBorderDisabled, toColor);
    take("colorSelectedItem", colorSelectedItem, toColor);
    take("colorHint", colorHint, toColor);
    take("fontFamily", fontFamily, [](const QVariant &v) { return v.toString(); });
    take("thicknessBorder", thicknessBorder, [](const QVariant &v) { return v.toDouble(); });
    return taken;
}
