/*
 * Supplies the base class with one fixed book description, built on the first call of BOOK() and
 * kept for later ones.
 */
#include "CGameScreenIntro.h"

#include "CGameEvent.h"

const CGameScreenBook::Book &CGameScreenIntro::BOOK()
{
    static const Book book{ QStringLiteral("RImageIntroBg"), QStringLiteral("RImageIntroPage"), 7, 7,
        QStringLiteral("RImageButtonMainMenu"), CGameEvent::EVENT_MAIN_MENU, { 180, 410 }, { 400, 410 },
        { 620, 410 } };
    return book;
}

CGameScreenIntro::CGameScreenIntro()
    : CGameScreenBook(BOOK())
{
}
