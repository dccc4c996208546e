/*
 * Describes the rules pages as one fixed Book, built at the first call, and hands it to
 * CGameScreenBook for display.
 */
#include "CGameScreenRules.h"

#include "CGameEvent.h"

const CGameScreenBook::Book &CGameScreenRules::BOOK()
{
    static const Book book{ QStringLiteral("RImageRulesBg"), QStringLiteral("RImageRulesPage"), 16, 17,
        QStringLiteral("RImageButtonExit"), CGameEvent::EVENT_CLOSED, { 90, 400 }, { 310, 400 },
        { 530, 400 } };
    return book;
}

CGameScreenRules::CGameScreenRules()
    : CGameScreenBook(BOOK())
{
}
