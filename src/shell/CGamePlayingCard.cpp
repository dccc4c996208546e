/*
 * Writes a card's text and its three flags as a JSON object and reads them back under the same
 * keys. Text that is not an object leaves the card unchanged, while a missing flag is read as
 * false.
 */
#include "CGamePlayingCard.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

CGamePlayingCard::CGamePlayingCard(int rank, int suit, bool selected, bool enabled)
    : CPlayingCard(rank, suit), _selected(selected), _enabled(enabled)
{
}

QString CGamePlayingCard::serialize() const
{
    return CJsonWriter()
        .add("card", cardText())
        .add("selected", _selected)
        .add("enabled", _enabled)
        .add("hide", _hide)
        .text();
}

void CGamePlayingCard::restore(const QString &text)
{
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    restoreCardText(o.value("card").toString());
    _selected = o.value("selected").toBool();
    _enabled = o.value("enabled").toBool();
    _hide = o.value("hide").toBool();
}
