#pragma once

#include "CGameDesktop.h"
#include "CGamePlayer.h"
#include "CPackPlayingCards.h"
#include "CPlayingCard.h"
#include "ISerializedObject.h"

#include <QList>
#include <QString>

class CGameModel;

// The local game server's record of one game: seats with hands and scores, the server
// pack, the pile, whose move it is and what the game waits for. It lives for one request
// only: restored from the games row's snapshot, changed, serialised back, dropped.
// Clients never see it; they get the CGameModel that toGameModel makes for each viewer.
class CServerGameModel : public ISerializedObject
{
public:
    CServerGameModel();
    // Copies own their seats (and those their cards); a move hands them over.
    CServerGameModel(const CServerGameModel &other);
    CServerGameModel &operator=(const CServerGameModel &other);
    CServerGameModel(CServerGameModel &&) = default;
    CServerGameModel &operator=(CServerGameModel &&) = default;

    QString serialize() const override;
    // A text that is not JSON leaves the record as it was; a failure part-way keeps what
    // was read before it.
    void restore(const QString &text) override;

    // The game as that viewer sees it: the viewer's seat first, every other hand hidden
    // while a round runs. The copy shares nothing with the record.
    CGameModel toGameModel(int gameID = 0, int ownerID = 0, int viewerID = 0) const;

    // The index wrapped into a seat index; unchanged with no seats.
    int indexPlayer(int index) const;
    // The seat of that user, or -1.
    int getPlayerIndex(int userID) const;
    // The seat, or null for an index outside the seats (a broken snapshot must stop its
    // game, not the server).
    CGamePlayer *seat(int index) const;
    int countPlayers() const { return static_cast<int>(players.size()); }
    // The user id at that seat index (wrapped), 0 with no seats.
    int idAt(int index) const;

    bool isGameOver() const;
    bool isRoundComplete() const;
    // Only the player to move, with CALL or REPEAT_CALL during play, gets enabled cards:
    // exactly those the pile accepts.
    void setEnabledPlayersCards();
    bool isCanPlayerGo(int index) const;

    // The computer opponent at seat caller: the card it lays (null for none) and the suit
    // it names after a queen. They read a copy of the hand and the pile only.
    CPlayingCardPtr doCallNPC() const;
    int doSetSuitNPC() const;

    int actionID;
    int status;
    int saveStatus = 0;
    int caller = 0;
    int distributor = 0;
    bool firstCall = true;
    int countTakes = 0;
    int round = 0;
    QList<CGamePlayerPtr> players;
    QList<int> playersSaveStatus;
    CPackPlayingCards pack;
    CGameDesktop desktop;
    QList<int> confirms;
};
