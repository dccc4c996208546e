#pragma once

#include "CGamePlayingCard.h"
#include "CGameStatus.h"
#include "CGameUserEntity.h"

#include <QList>
#include <QVariant>

#include <memory>

class CGamePlayer;
using CGamePlayerPtr = std::shared_ptr<CGamePlayer>;

// A user seated in a game, with a hand of cards. Text: {entity, action, status, score,
// prevScore, cards}: entity the user text, cards the hand-card texts joined by "|".
//
// The hand holds its cards by shared pointer: putCard of a CGamePlayingCardPtr keeps that
// very object, and peekCard gives the hand's own object. Copying a player copies its cards.
class CGamePlayer : public CGameUserEntity
{
public:
    static constexpr int PLAYER_REAL = 0;
    static constexpr int PLAYER_NPC = 1;
    static constexpr int PLAYER_REMOTE = 2;

    static constexpr int ACTION_NONE = 0;
    static constexpr int ACTION_CALL = 1;
    static constexpr int ACTION_SETTING_SUIT = 2;
    static constexpr int ACTION_COLLECT = 3;
    static constexpr int ACTION_PASS = 4;
    static constexpr int ACTION_REPEAT_CALL = 5;
    static constexpr int ACTION_TAKE_1_CARDS = 6;
    static constexpr int ACTION_TAKE_2_CARDS = 7;
    static constexpr int ACTION_TAKE_5_CARDS = 8;

    static constexpr int STATUS_NONE = toInt(SeatStatus::NONE);
    static constexpr int STATUS_OWNER = toInt(SeatStatus::OWNER);
    static constexpr int STATUS_JOINING = toInt(SeatStatus::JOINING);
    static constexpr int STATUS_INVITED = toInt(SeatStatus::INVITED);
    static constexpr int STATUS_PLAYING = toInt(SeatStatus::PLAYING);
    static constexpr int STATUS_LOSE = toInt(SeatStatus::LOSE);
    static constexpr int STATUS_WIN = toInt(SeatStatus::WIN);
    static constexpr int STATUS_NEUTRAL = toInt(SeatStatus::NEUTRAL);
    static constexpr int STATUS_LEFT = toInt(SeatStatus::LEFT);

    CGamePlayer() = default;
    CGamePlayer(const CGamePlayer &other);
    CGamePlayer &operator=(const CGamePlayer &other);
    CGamePlayer(CGamePlayer &&) = default;
    CGamePlayer &operator=(CGamePlayer &&) = default;

    int action() const { return _action; }
    // Values outside 0..8 are ignored.
    void setAction(int action);
    int status() const { return _status; }
    void setStatus(int status) { _status = status; }
    int score() const { return _score; }
    void setScore(int score) { _score = score; }
    int prevScore() const { return _prevScore; }
    void setPrevScore(int score) { _prevScore = score; }

    // The hand, in hand order.
    const QList<CGamePlayingCardPtr> &cards() const { return _cards; }
    int countCards() const { return static_cast<int>(_cards.size()); }
    int countEnabledCards() const;
    // The first selected hand card, or null.
    CGamePlayingCardPtr selectedCard() const;

    // A new plain user copied from the user part through its text.
    CGameUserEntity entity() const;

    void cleanupCards() { _cards.clear(); }
    // A CGamePlayingCard goes in itself; any other card as a new hand card with all flags
    // false. Null is ignored.
    void putCard(const CPlayingCardPtr &card);
    void putCard(const CGamePlayingCardPtr &card);
    // A value card always becomes a new hand card (flags copied from a hand card).
    void putCard(const CPlayingCard &card);
    // Removes the first hand card with the same hash; null or a card not held changes nothing.
    void removeCard(const CPlayingCard &card);
    void removeCard(const CPlayingCardPtr &card);
    // The hand's own card at the index; null outside the hand.
    CGamePlayingCardPtr peekCard(int index) const;
    int indexCardOf(const CPlayingCard &card) const;
    bool isCardPresent(const CPlayingCard &card) const { return indexCardOf(card) >= 0; }

    void sortCardsByRank();
    void sortCardsBySuit();

    // Selecting clears every other selection first, so at most one card is selected.
    void selectCard(int index, bool on);
    void setCardEnabled(int index, bool on);
    void hideCard(int index, bool on);
    bool isCardSelected(int index) const;
    bool isCardEnabled(int index) const;

    QString serialize() const override;
    // A missing cards text keeps the hand; the action is stored without a range test.
    void restore(const QString &text) override;

    // The owner's own slot; never written into the text.
    QVariant tag;

private:
    // The keys of a player text, from a QJsonObject or from the parser-free flat read.
    template <typename Object> void readKeys(const Object &o);

    QList<CGamePlayingCardPtr> _cards;
    int _action = ACTION_NONE;
    int _status = STATUS_NONE;
    int _score = 0;
    int _prevScore = 0;
};
