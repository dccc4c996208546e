/*
 * Serves snapshot polls from memory. reply() takes the game's entry, rebuilt whenever the stored
 * bytes differ, and serialises the record only for a viewer not yet kept in it.
 */
#include "CServerSnapshotCache.h"

#include "CGameModel.h"
#include "CReplyText.h"

CServerSnapshotCache::Entry &CServerSnapshotCache::entry(int gameID, const QByteArray &stored)
{
    Entry *entry = _entries.object(gameID);
    if (!entry || entry->stored != stored) {
        // Inserting replaces (and frees) the game's earlier entry.
        entry = new Entry;
        entry->stored = stored;
        entry->record.restore(QString::fromUtf8(stored));
        // The cache now owns the entry; the reference returned below holds only until the entry is
        // replaced, evicted or cleared.
        _entries.insert(gameID, entry);
    }
    return *entry;
}

QString CServerSnapshotCache::reply(const QByteArray &stored, int gameID, int ownerID, int viewerID)
{
    Entry *entry = &this->entry(gameID, stored);
    for (const Viewer &v : std::as_const(entry->viewers)) {
        if (v.gameID == gameID && v.ownerID == ownerID && v.viewerID == viewerID)
            return v.reply;
    }
    // A ninth viewer drops all eight kept replies and starts the list again.
    if (entry->viewers.size() >= VIEWERS)
        entry->viewers.clear();
    const QString text = CReplyText::make(entry->record.toGameModel(gameID, ownerID, viewerID).serialize());
    entry->viewers.append({ gameID, ownerID, viewerID, text });
    return text;
}
