/*
 * Keeps a seated user's hand and turns the whole seat into text and back. Calls by index go
 * through peekCard, so an index outside the hand does nothing or reads as false. Card objects may
 * be shared with callers until restore reads a cards text: it fills the hand with new objects, and
 * pointers taken earlier no longer belong to it. The user part is left to the base class and
 * travels as one string inside the seat's text.
 */
#include "CGamePlayer.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

#include <algorithm>

namespace {

// The hand never holds null, since putCard drops it and readKeys adds only new objects, so each
// pointer is followed without a test.
QList<CGamePlayingCardPtr> cloneCards(const QList<CGamePlayingCardPtr> &cards)
{
    QList<CGamePlayingCardPtr> out;
    out.reserve(cards.size());
    for (const CGamePlayingCardPtr &c : cards)
        out.append(std::make_shared<CGamePlayingCard>(*c));
    return out;
}

} // namespace

// The copy is written out by hand for the sake of the cards, so a new field must be added both
// here and in operator=.
CGamePlayer::CGamePlayer(const CGamePlayer &other)
    : CGameUserEntity(other)
    , tag(other.tag)
    , _cards(cloneCards(other._cards))
    , _action(other._action)
    , _status(other._status)
    , _score(other._score)
    , _prevScore(other._prevScore)
{
}

CGamePlayer &CGamePlayer::operator=(const CGamePlayer &other)
{
    // Without this test a self-assignment would swap the hand's cards for clones and cut off
    // callers who hold the old pointers.
    if (this != &other) {
        CGameUserEntity::operator=(other);
        tag = other.tag;
        _cards = cloneCards(other._cards);
        _action = other._action;
        _status = other._status;
        _score = other._score;
        _prevScore = other._prevScore;
    }
    return *this;
}

void CGamePlayer::setAction(int action)
{
    if (action >= ACTION_NONE && action <= ACTION_TAKE_5_CARDS)
        _action = action;
}

int CGamePlayer::countEnabledCards() const
{
    return static_cast<int>(
        std::count_if(_cards.begin(), _cards.end(), [](const auto &c) { return c->enabled(); }));
}

CGamePlayingCardPtr CGamePlayer::selectedCard() const
{
    for (const CGamePlayingCardPtr &c : _cards)
        if (c->selected())
            return c;
    return nullptr;
}

CGameUserEntity CGamePlayer::entity() const
{
    CGameUserEntity user;
    // The qualified call takes the user text alone; a plain serialize() would give the player
    // text, where the user is nested under "entity".
    user.restore(CGameUserEntity::serialize());
    return user;
}

void CGamePlayer::putCard(const CPlayingCardPtr &card)
{
    if (!card)
        return;
    if (auto handCard = std::dynamic_pointer_cast<CGamePlayingCard>(card))
        _cards.append(handCard);
    else
        _cards.append(std::make_shared<CGamePlayingCard>(card->rank(), card->suit()));
}

void CGamePlayer::putCard(const CGamePlayingCardPtr &card)
{
    if (card)
        _cards.append(card);
}

void CGamePlayer::putCard(const CPlayingCard &card)
{
    // The object's real type decides, not the parameter's, so a hand card keeps its flags. The
    // hand gets its own copy, and later changes to the caller's card don't reach it.
    if (auto handCard = dynamic_cast<const CGamePlayingCard *>(&card)) {
        _cards.append(std::make_shared<CGamePlayingCard>(*handCard));
        return;
    }
    auto made = std::make_shared<CGamePlayingCard>();
    made->cloneCard(card);
    _cards.append(made);
}

void CGamePlayer::removeCard(const CPlayingCard &card)
{
    // The hash is read before the loop because removeAt may free the very object that card refers
    // to.
    const int hash = card.hash();
    for (qsizetype i = 0; i < _cards.size(); ++i) {
        if (_cards.at(i)->hash() == hash) {
            _cards.removeAt(i);
            return;
        }
    }
}

void CGamePlayer::removeCard(const CPlayingCardPtr &card)
{
    if (card)
        removeCard(*card);
}

CGamePlayingCardPtr CGamePlayer::peekCard(int index) const
{
    return index >= 0 && index < _cards.size() ? _cards.at(index) : nullptr;
}

int CGamePlayer::indexCardOf(const CPlayingCard &card) const
{
    for (qsizetype i = 0; i < _cards.size(); ++i)
        if (_cards.at(i)->isEqual(card))
            return static_cast<int>(i);
    return -1;
}

void CGamePlayer::sortCardsByRank()
{
    // Equal ranks are ordered by suit: rank-suit pairs 7-1, 6-2, 7-0 become 6-2, 7-0, 7-1. Only
    // pointers move, but indexes found earlier are out of date afterwards.
    std::stable_sort(_cards.begin(), _cards.end(), [](const auto &a, const auto &b) {
        return a->rank() != b->rank() ? a->rank() < b->rank() : a->suit() < b->suit();
    });
}

void CGamePlayer::sortCardsBySuit()
{
    std::stable_sort(_cards.begin(), _cards.end(), [](const auto &a, const auto &b) {
        return a->suit() != b->suit() ? a->suit() < b->suit() : a->rank() < b->rank();
    });
}

void CGamePlayer::selectCard(int index, bool on)
{
    const CGamePlayingCardPtr card = peekCard(index);
    if (!card || card->selected() == on)
        return;
    // The loop clears the target card as well, so the final setSelected must follow it. Switching
    // off changes the target alone.
    if (on)
        for (const CGamePlayingCardPtr &c : _cards)
            c->setSelected(false);
    card->setSelected(on);
}

void CGamePlayer::setCardEnabled(int index, bool on)
{
    if (const CGamePlayingCardPtr card = peekCard(index))
        card->setEnabled(on);
}

void CGamePlayer::hideCard(int index, bool on)
{
    if (const CGamePlayingCardPtr card = peekCard(index))
        card->setHide(on);
}

bool CGamePlayer::isCardSelected(int index) const
{
    const CGamePlayingCardPtr card = peekCard(index);
    return card && card->selected();
}

bool CGamePlayer::isCardEnabled(int index) const
{
    const CGamePlayingCardPtr card = peekCard(index);
    return card && card->enabled();
}

QString CGamePlayer::serialize() const
{
    // The qualified call is needed here, as a plain serialize() would call itself without end.
    return CJsonWriter()
        .add("entity", CGameUserEntity::serialize())
        .add("action", _action)
        .add("status", _status)
        .add("score", _score)
        .add("prevScore", _prevScore)
        .add("cards", CGameTools::serializeAoISO(_cards, CGameTools::SEPARATOR_ITEMS))
        .text();
}

void CGamePlayer::restore(const QString &text)
{
    CGameTools::FlatObject flat;
    if (CGameTools::readFlat(text, flat))
        return readKeys(flat);
    // The flat read has just refused this text, so parseObject is called directly; readObject
    // would repeat that attempt first.
    QJsonObject o;
    if (CGameTools::parseObject(text, o))
        readKeys(o);
}

template <typename Object> void CGamePlayer::readKeys(const Object &o)
{
    // One body serves both object types because they offer the same value, toInt, toString and
    // isString calls. Missing numbers become 0.
    CGameUserEntity::restore(o.value(QLatin1String("entity")).toString());
    _action = o.value(QLatin1String("action")).toInt();
    _status = o.value(QLatin1String("status")).toInt();
    _score = o.value(QLatin1String("score")).toInt();
    _prevScore = o.value(QLatin1String("prevScore")).toInt();
    const auto &cards = o.value(QLatin1String("cards"));
    // An empty string still counts as a cards text and empties the hand; only a missing or
    // non-string value keeps it.
    if (!cards.isString())
        return;
    QList<CGamePlayingCardPtr> hand;
    for (const QString &part : CGameTools::splitList(cards.toString(), CGameTools::SEPARATOR_ITEMS)) {
        // A part that can't be read still adds a card, the empty one of rank 0.
        auto card = std::make_shared<CGamePlayingCard>();
        card->restore(part);
        hand.append(card);
    }
    _cards = hand;
}
