/*
 * Keeps the table pile: checks whether a card may be laid, lays a copy, and turns the pile into
 * text and back. The suit in force is held apart from the cards, as it can differ from the top
 * card's suit.
 */
#include "CGameDesktop.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

#include <QStringList>

CPlayingCardPtr CGameDesktop::top() const
{
    return _cards.isEmpty() ? nullptr : CPlayingCard::makeInstanceFromCard(_cards.last());
}

bool CGameDesktop::isCanGo(const CPlayingCard &card) const
{
    return _cards.isEmpty() || card.rank() == CPlayingCard::RANK_Q || card.rank() == _cards.last().rank()
        || card.suit() == _suit;
}

CPlayingCardPtr CGameDesktop::putCard(const CPlayingCard &card)
{
    // Tested before the append, since isCanGo compares with the card now on top.
    if (!isCanGo(card))
        return nullptr;
    CPlayingCard copy;
    copy.cloneCard(card);
    _cards.append(copy);
    // After a queen the earlier suit stays in force unless setSuit changes it.
    if (card.rank() != CPlayingCard::RANK_Q)
        _suit = card.suit();
    if (_cards.size() > DEEP)
        return CPlayingCard::makeInstanceFromCard(_cards.takeFirst());
    return nullptr;
}

CPlayingCardPtr CGameDesktop::putCard(const CPlayingCardPtr &card)
{
    return card ? putCard(*card) : nullptr;
}

QString CGameDesktop::serialize() const
{
    QStringList texts;
    for (const CPlayingCard &c : _cards)
        texts << c.serialize();
    return CJsonWriter().add("suit", _suit).add("cards", texts.join(CGameTools::SEPARATOR_ITEMS)).text();
}

void CGameDesktop::restore(const QString &text)
{
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    _suit = o.value("suit").toInt();
    const QJsonValue cards = o.value("cards");
    if (!cards.isString())
        return;
    // Filled aside, so that the restored cards replace the old pile and aren't added to it.
    QList<CPlayingCard> list;
    for (const QString &part : CGameTools::splitList(cards.toString(), CGameTools::SEPARATOR_ITEMS)) {
        CPlayingCard card;
        card.restore(part);
        list.append(card);
    }
    _cards = list;
}
