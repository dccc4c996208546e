/*
 * Turns a fee and a balance into one of four texts and hands it to one of the two forms inherited
 * from the base class. The text depends on whether the balance suffices and on whether a game is
 * created or joined. The class keeps no state of its own, so each call of show() works from its
 * arguments alone.
 */
#include "CGameDialogPaymentWarning.h"

#include "CDialogKit.h"
#include "CGameEvent.h"
#include "LANG.h"

CGameDialogPaymentWarning::CGameDialogPaymentWarning(QGraphicsItem *parent)
    : CDialogTwoForms(parent)
{
}

void CGameDialogPaymentWarning::show(int fee, int balance, bool creating)
{
    // A balance equal to the fee is enough: fee 50 and balance 50 lead to the question, balance 49
    // to the notice.
    const bool affordable = balance >= fee;
    QString key;
    if (affordable)
        key = creating ? QStringLiteral("L_PAYMENT_WARNING_GAME_CREATE_MESSAGE")
                       : QStringLiteral("L_PAYMENT_WARNING_GAME_JOIN_MESSAGE");
    else
        key = creating ? QStringLiteral("L_LOW_BALANCE_GAME_CREATE_MESSAGE")
                       : QStringLiteral("L_LOW_BALANCE_GAME_JOIN_MESSAGE");

    // The English texts count in the accusative words, the Russian ones also in the
    // nominative ("{COST2}", "{BALANCE2}").
    QString text = LANG::getString(key);
    // The braces belong to the searched text, so "{COST}" cannot match inside "{COST2}".
    text = CDialogKit::replacePlaceholder(
        text, QStringLiteral("{COST}"), CDialogKit::countText(fee, QStringLiteral("L_COINS")));
    text = CDialogKit::replacePlaceholder(
        text, QStringLiteral("{BALANCE}"), CDialogKit::countText(balance, QStringLiteral("L_COINS")));
    text = CDialogKit::replacePlaceholder(
        text, QStringLiteral("{COST2}"), CDialogKit::countText(fee, QStringLiteral("L_COINS2")));
    text = CDialogKit::replacePlaceholder(
        text, QStringLiteral("{BALANCE2}"), CDialogKit::countText(balance, QStringLiteral("L_COINS2")));
    // Numbers are marked last, when the fee and the balance already stand in the text; marked
    // earlier, they would stay uncoloured.
    const QString html = CDialogKit::markNumbers(CDialogKit::lineBreaks(text));

    if (affordable) {
        const QString prompt
            = LANG::getString(creating ? QStringLiteral("L_PAYMENT_WARNING_GAME_CREATE_PROMPT")
                                       : QStringLiteral("L_PAYMENT_WARNING_GAME_JOIN_PROMPT"));
        showQuestion(html, prompt,
            creating ? CGameEvent::EVENT_MENUITEM_CREATE_GAME : CGameEvent::EVENT_MENUITEM_JOIN_GAME);
    } else {
        showNotice(html);
    }
}
