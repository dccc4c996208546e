/*
 * One record object serves the inherited and the own fields, so its taken list covers both.
 */
#include "CSimpleEditStyle.h"

#include "CStyleRecord.h"

QStringList CSimpleEditStyle::apply(const QVariantMap &record)
{
    CStyleRecord style(record);
    takeShared(style);
    style.take("transparentBackground", transparentBackground);
    style.take("fontEmbed", fontEmbed);
    return style.taken();
}
