#include "CSimpleEditStyle.h"

bool CSimpleEditStyle::isSetValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return !value.toString().isEmpty();
    default:
        break;
    }
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    return !numeric || number != 0;
}

QStringList CSimpleEditStyle::apply(const QVariantMap &record)
{
    QStringList taken;
    auto take = [&](const char *key, auto &field, auto convert) {
        const QVariant value = record.value(QLatin1String(key));
        if (isSetValue(value)) {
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
    take("colorHint", colorHint, toColor);
    take("fontFamily", fontFamily, [](const QVariant &v) { return v.toString(); });
    take("thicknessBorder", thicknessBorder, [](const QVariant &v) { return v.toDouble(); });
    take("transparentBackground", transparentBackground, [](const QVariant &v) { return v.toBool(); });
    take("fontEmbed", fontEmbed, [](const QVariant &v) { return v.toBool(); });
    return taken;
}
