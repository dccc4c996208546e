#include "CSimpleEditStyle.h"

#include "CStyleRecord.h"

QStringList CSimpleEditStyle::apply(const QVariantMap &record)
{
    CStyleRecord style(record);
    style.takeColor("colorText", colorText);
    style.takeColor("colorBackground", colorBackground);
    style.takeColor("colorBorder", colorBorder);
    style.takeColor("colorBackgroundDisabled", colorBackgroundDisabled);
    style.takeColor("colorBorderDisabled", colorBorderDisabled);
    style.takeColor("colorHint", colorHint);
    style.take("fontFamily", fontFamily);
    style.take("thicknessBorder", thicknessBorder);
    style.take("transparentBackground", transparentBackground);
    style.take("fontEmbed", fontEmbed);
    return style.taken();
}
