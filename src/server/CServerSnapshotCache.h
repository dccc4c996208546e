#pragma once

#include "CServerGameModel.h"

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QString>

// The game snapshot poll's work, kept for the snapshots polled lately: the record that
// stored bytes restore to, and each viewer's reply to it. The key is the stored bytes
// themselves, so an entry can never stand for anything but what the file holds now: a
// write by any connection, even two in one second, stores other bytes and finds no entry.
// The file stays the only truth; the cache is emptied whenever the connection is made
// again or the schema rebuilt.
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
    // The record that `stored` restores to, restored and kept on first use.
    const CServerGameModel &record(const QByteArray &stored) { return entry(stored).record; }
    void clear() { _entries.clear(); }
    int size() const { return int(_entries.size()); }

private:
    struct Entry;
    Entry &entry(const QByteArray &stored);

    struct Viewer
    {
        int gameID;
        int ownerID;
        int viewerID;
        QString reply;
    };
    struct Entry
    {
        CServerGameModel record;
        QList<Viewer> viewers;
    };
    QCache<QByteArray, Entry> _entries{ CAPACITY };
};
