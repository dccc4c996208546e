/*
 * A readable object without a "size" number sets the count to 0, not to the default 36.
 */
#include "CGamePackPlayingCards.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

QString CGamePackPlayingCards::serialize() const
{
    return CJsonWriter().add("size", _size).text();
}

void CGamePackPlayingCards::restore(const QString &text)
{
    QJsonObject o;
    if (CGameTools::readObject(text, o))
        _size = o.value("size").toInt();
}
