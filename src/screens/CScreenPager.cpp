/*
 * Keeps a position in a list of ids; every move to an entry goes through showIndex, so position
 * and remembered id change together.
 */
#include "CScreenPager.h"

bool CScreenPager::setIDs(const QList<int> &ids)
{
    _ids = ids;
    _index = 0;
    if (_ids.isEmpty())
        return false;
    // With 7 remembered, the list 5, 7, 9 opens at index 1; the list 5, 9 opens at 0, and 5 is
    // remembered from then on.
    const int found = int(_ids.indexOf(_rememberedID));
    showIndex(found >= 0 ? found : 0);
    return found >= 0;
}

bool CScreenPager::next()
{
    if (!hasNext())
        return false;
    showIndex(_index + 1);
    return true;
}

bool CScreenPager::prev()
{
    if (!hasPrev())
        return false;
    showIndex(_index - 1);
    return true;
}

bool CScreenPager::showID(int id)
{
    const int found = int(_ids.indexOf(id));
    if (found < 0)
        return false;
    showIndex(found);
    return true;
}

QString CScreenPager::counterText() const
{
    if (isEmpty())
        return QString();
    return QStringLiteral("%1/%2").arg(_index + 1).arg(count());
}

void CScreenPager::showIndex(int index)
{
    _index = index;
    _rememberedID = _ids.at(index);
}
