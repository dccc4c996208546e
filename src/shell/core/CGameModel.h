#pragma once

#include "CGameDesktop.h"
#include "CGamePackPlayingCards.h"
#include "CGamePlayer.h"
#include "CGameStatus.h"

#include <QList>
#include <QString>

// One game as a client sees it: ids, status and action, the seats (after restore the
// viewer first), the pile and the count of cards left in the pack. Also the game's fixed
// tables: card points, queen values, penalty draws, entrance fees and score colours.
//
// Text: {gameID, ownerID, callerID, distributorID, status, actionID, firstCall, pack,
// players, desktop}, with pack and desktop their own texts and players the player texts
// joined by "|*|". Not an ISerializedObject: restore takes the viewer.
class CGameModel
{
public:
    static constexpr int STATUS_NONE = toInt(GameStatus::NONE);
    static constexpr int STATUS_INVITING = toInt(GameStatus::INVITING);
    static constexpr int STATUS_DISTRIBUTION = toInt(GameStatus::DISTRIBUTION);
    static constexpr int STATUS_PLAYING = toInt(GameStatus::PLAYING);
    static constexpr int STATUS_ROUNDCOMPLETED = toInt(GameStatus::ROUNDCOMPLETED);
    static constexpr int STATUS_GAMEOVER = toInt(GameStatus::GAMEOVER);
    static constexpr int STATUS_GAMEBREAK = toInt(GameStatus::GAMEBREAK);

    static constexpr int ACTION_NONE = 0;
    static constexpr int ACTION_CALL = 1;
    static constexpr int ACTION_REQUEST_SUIT = 2;
    static constexpr int ACTION_COLLECT = 3;
    static constexpr int ACTION_SHUFFLING = 4;

    static constexpr int MAX_CARDS_ON_ONE_HANDS = 5;
    static constexpr int MAX_SCORES = 120;

    CGameModel() = default;
    // Copies own their players (and those their cards): a copy never shares seats.
    CGameModel(const CGameModel &other);
    CGameModel &operator=(const CGameModel &other);
    CGameModel(CGameModel &&) = default;
    CGameModel &operator=(CGameModel &&) = default;

    int gameID() const { return _gameID; }
    void setGameID(int v) { _gameID = v; }
    int ownerID() const { return _ownerID; }
    void setOwnerID(int v) { _ownerID = v; }
    int callerID() const { return _callerID; }
    void setCallerID(int v) { _callerID = v; }
    int distributorID() const { return _distributorID; }
    void setDistributorID(int v) { _distributorID = v; }
    int status() const { return _status; }
    void setStatus(int v) { _status = v; }
    int actionID() const { return _actionID; }
    void setActionID(int v) { _actionID = v; }
    bool firstCall() const { return _firstCall; }
    void setFirstCall(bool v) { _firstCall = v; }

    // The record's own objects, filled in place by the server.
    CGamePackPlayingCards &packCards() { return _packCards; }
    const CGamePackPlayingCards &packCards() const { return _packCards; }
    CGameDesktop &desktop() { return _desktop; }
    const CGameDesktop &desktop() const { return _desktop; }
    QList<CGamePlayerPtr> &players() { return _players; }
    const QList<CGamePlayerPtr> &players() const { return _players; }
    int countPlayers() const { return static_cast<int>(_players.size()); }

    // The first player with that id, or null.
    CGamePlayerPtr callerPlayer() const { return getPlayerByID(_callerID); }
    CGamePlayerPtr ownerPlayer() const { return getPlayerByID(_ownerID); }
    CGamePlayerPtr distributorPlayer() const { return getPlayerByID(_distributorID); }
    CGamePlayerPtr getPlayerByID(int id) const;
    int getPlayerIndexByID(int id) const;
    bool containsPlayerByID(int id) const { return getPlayerIndexByID(id) >= 0; }
    // Rotates the seats so that player comes first, keeping the cyclic order; false when
    // no player has that id.
    bool reorderPlayers(int id);

    QString serialize() const;
    // Reads a client game text with the viewer's seat first (the text's order when no
    // player has the viewer's id). A text that is not JSON changes nothing; a text
    // without players keeps the players.
    void restore(const QString &text, int viewer = 0);

    // Points of a card left in a hand: ten 10, jack 2, queen 3, king 4, ace 11, else 0.
    static int getCostCard(const CPlayingCard &card);
    // A queen's value: 40 for hearts, 20 for the other suits; 0 for any other card.
    static int getCostQween(const CPlayingCard &card);
    // Cards the next player takes: six 1, seven 2, king of spades 5, else 0.
    static int getCountTakes(const CPlayingCard &card);

    // The process-wide entrance fees, filled from the costs reply; 0 without a row.
    static int getCostGame(int countPlayers);
    static void setCostGame(int countPlayers, int cost);
    // The coin top-up page; empty for none.
    static QString balanceURL();
    static void setBalanceURL(const QString &url);

    // 24-bit RGB colour of a score.
    static quint32 scoreColor(int score);

private:
    int _gameID = 0;
    int _ownerID = 0;
    int _callerID = 0;
    int _distributorID = 0;
    int _status = STATUS_NONE;
    int _actionID = ACTION_NONE;
    bool _firstCall = true;
    CGamePackPlayingCards _packCards;
    QList<CGamePlayerPtr> _players;
    CGameDesktop _desktop;
};
