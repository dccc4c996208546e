#pragma once

#include "CServerGameModel.h"

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QString>

// The game snapshot poll's work, kept for the games polled lately: the record that a
// game's stored bytes restore to, and each viewer's reply to it. One entry per game, and
// it holds the stored bytes it was made from: an entry stands only for what the file
// holds now, since a write by any connection, even two in one second, stores other bytes
// and replaces the game's entry. So a long game keeps one snapshot, not every snapshot it
// went through. The file stays the only truth; the cache is emptied whenever the
// connection is made again or the schema rebuilt.
class CServerSnapshotCache
{
public:
    // Games whose snapshots are kept; the least recently polled goes first.
    static constexpr int CAPACITY = 300;
    // Viewers' replies kept per snapshot (a table seats four at most).
    static constexpr int VIEWERS = 8;

    // The reply text of MSG_GAME_SNAPSHOT for that viewer of the game whose row holds
    // `stored`, made and kept on first use.
    QString reply(const QByteArray &stored, int gameID, int ownerID, int viewerID);
    // The record that the game's `stored` bytes restore to, restored and kept on first use.
    const CServerGameModel &record(int gameID, const QByteArray &stored)
    {
        return entry(gameID, stored).record;
    }
    void clear() { _entries.clear(); }
    int size() const { return int(_entries.size()); }

private:
    struct Entry;
    Entry &entry(int gameID, const QByteArray &stored);

    struct Viewer
    {
        int gameID;
        int ownerID;
        int viewerID;
        QString reply;
    };
    struct Entry
    {
        QByteArray stored;
        CServerGameModel record;
        QList<Viewer> viewers;
    };
    QCache<int, Entry> _entries{ CAPACITY };
};
