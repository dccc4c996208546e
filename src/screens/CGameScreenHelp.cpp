/*
 * Supplies the base class with one fixed book description, built on the first call of BOOK() and
 * shared by later ones.
 */
#include "CGameScreenHelp.h"

#include "CGameEvent.h"

const CGameScreenBook::Book &CGameScreenHelp::BOOK()
{
    static const Book book{ QStringLiteral("RImageHelpBg"), QStringLiteral("RImageHelpPage"), 17, 17,
        QStringLiteral("RImageButtonExit"), CGameEvent::EVENT_CLOSED, { 180, 410 }, { 400, 410 },
        { 620, 410 } };
    return book;
}

CGameScreenHelp::CGameScreenHelp()
    : CGameScreenBook(BOOK())
{
}
