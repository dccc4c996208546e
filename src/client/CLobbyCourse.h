#pragma once

#include "CGameModel.h"

#include <QJsonValue>
#include <QObject>

class CClientContext;

// The lobby: creating a game and gathering its team, the join list, saved games and the
// rating, with their polls (join list, created game, rating) and the entrance-fee dialog.
class CLobbyCourse : public QObject
{
    Q_OBJECT
public:
    explicit CLobbyCourse(CClientContext &context, QObject *parent = nullptr);

    // Screen events.
    void createGame();
    void joinGame();
    void invitePlayer();
    void startCreatedGame();
    void restoreSavedGame();
    void joinOrLeaveShownGame();
    void openRating();
    void onRatingSleep();
    // The entrance-fee dialog answered.
    void onDialogPaymentChangeEvent();

    // Replies.
    void onCreatedGame(const QJsonValue &result);
    void onPolledCreatedGame(const QJsonValue &result);
    void onListAvailableGames(const QJsonValue &result);
    void onListSavingGames(const QJsonValue &result);
    void onRatingList(const QJsonValue &result);

    // Back in the menus: the join list and the created game are given up.
    void leave();

signals:
    // The join list shows the user's joined game as begun: the table takes it over.
    void joinedGameBegun(const CGameModel &game);

private:
    void sendCreateGame();
    void openJoinScreen();

    CClientContext &_ctx;
};
