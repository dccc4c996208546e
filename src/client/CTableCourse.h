#pragma once

#include "CGameModel.h"

#include <QJsonValue>
#include <QObject>

class CClientContext;

// The game at the table: a started, restored or joined game taken to the table, the
// snapshot poll, the turn requests (each after its trigger reset), the next round and
// the end of the game.
class CTableCourse : public QObject
{
    Q_OBJECT
public:
    explicit CTableCourse(CClientContext &context, QObject *parent = nullptr);

    // Replies 10016 and 10021, and the join list's begun game.
    void onStartedGame(const QJsonValue &result);
    void beginJoinedGame(const CGameModel &game);
    void onGameSnapshot(const QJsonValue &result);

    // The table's reports.
    void onTurnEvent(int event);
    void startNextRound();
    void onGameEnd();

    // Back in the menus: the game at the table is left.
    void leave();

    // Whether the table's turn reports lead to requests here.
    static bool isTurnEvent(int event);

signals:
    // The game is over: the rating comes next.
    void ratingWanted();

private:
    void takeToTable();

    CClientContext &_ctx;
};
