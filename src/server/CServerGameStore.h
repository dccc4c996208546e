#pragma once

#include "CGameScoring.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

class CServerGameModel;

// The games row of one request and the writes that the card game makes: the row with its
// snapshot, the settlement of a finished game and the count of started games. Every
// value reaches the database bound; "now" is the request's one time text. A failing
// statement leaves its text in error() and the caller's transaction rolls back.
class CServerGameStore
{
public:
    struct Row
    {
        int id = 0;
        int owner = 0;
        int status = 0;
        int uidCollecting = 0;
        int trigger = 0;
        int lock = 0;
        int breakable = 0;
        // Whole seconds of the epoch between now and time_updated.
        qint64 age = 0;
        QString snapshot;
        // The snapshot column as stored, unconverted (the key of the snapshot cache).
        QByteArray stored;
    };

    CServerGameStore(const QSqlDatabase &db, const QString &now)
        : _db(db)
        , _now(now)
    {
    }

    // The row, or none (no row, or a failure: then error() is set).
    std::optional<Row> readGame(int gameID);
    // The status of the user's gameplayers row in that game, or none.
    std::optional<int> playerStatus(int gameID, int uid);
    // Stores the record into the row: status, uid_collecting, snapshot, time_updated,
    // game_lock 0 and, when asked, action_trigger 1.
    bool writeGame(int gameID, const CServerGameModel &game, int uidCollecting, bool setTrigger);
    // The end of the game: a gamerating row for every seat that has none, then per seat
    // its statistics, rating and time, and the coin share into users.balance.
    bool writeSettlement(const QList<CGameScoring::Settlement> &settlement, int seats);
    // A gamerating row when the user has none, and one more started game of that size.
    bool playerStartGame(int seats, int uid);

    // The statistics column prefix for a game of that many seats ("games_2_" for any
    // size but three and four, as the rating factor counts it).
    static QString columnPrefix(int seats);

    const QString &error() const { return _error; }

private:
    bool ensureRating(int uid);

    QSqlDatabase _db;
    QString _now;
    QString _error;
};
