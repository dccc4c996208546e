#include "CEngineServerModelLocal.h"

#include "CChatMessageEntity.h"
#include "CClientMessage.h"
#include "CGameTools.h"

#include <algorithm>

// The chat of a table, or of the general room 0 outside any game.

namespace {
const QString L_ERROR_MESSAGE_ADD = QStringLiteral("L_ERROR_MESSAGE_ADD");
const QString L_ERROR_CHAT_MESSAGES = QStringLiteral("L_ERROR_CHAT_MESSAGES");
constexpr int CHAT_LIMIT_DEFAULT = 10;
constexpr int CHAT_LIMIT_MAX = 9;
constexpr int CHAT_READERS_MAX = 8192;

// The first CHAT_MESSAGE_MAX units of the text, one less where the cut would split a
// surrogate pair: a stored line is always whole characters.
QString cutMessage(const QString &text)
{
    const int max = CEngineServerModelLocal::CHAT_MESSAGE_MAX;
    if (text.size() <= max)
        return text;
    return text.left(text.at(max - 1).isHighSurrogate() ? max - 1 : max);
}
} // namespace

bool CEngineServerModelLocal::tookSeatIn(int uid, int gameID, QString *error)
{
    // A seat leaves its gameplayers row behind once the game has started, so a player who
    // left still reads the table's chat; the owner counts from the creation on.
    CServerQuery q(db(),
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM gameplayers WHERE gid = :gid AND uid = :uid) "
                       "OR EXISTS (SELECT 1 FROM games WHERE id = :gid AND owner = :uid)"));
    q.bind(":gid", gameID).bind(":uid", uid);
    if (!q.exec() || !q.next()) {
        *error = q.errorText();
        return false;
    }
    return q.value(0).toBool();
}

void CEngineServerModelLocal::doAddMessage(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_NONE, false);
    const int uid = actingUser(request, data, QString(), QStringLiteral("userID"), L_ERROR_MESSAGE_ADD);
    if (!uid)
        return;
    const QString text = textField(data, QStringLiteral("msg"));
    if (text.isEmpty())
        return request.fail(L_ERROR_MESSAGE_ADD);

    // The session check found the author's users row: it is not read again.
    int room = intField(data, QStringLiteral("gameID"), 0);
    if (room != 0) {
        CServerQuery game(db(), QStringLiteral("SELECT id FROM games WHERE id = :gid"));
        game.bind(":gid", room);
        if (!game.exec())
            return request.fail(game.errorText());
        if (!game.next())
            room = 0;
    }
    // A table's chat is for those who sit or sat at it; the general room is for everyone.
    if (room != 0) {
        QString error;
        if (!tookSeatIn(uid, room, &error))
            return request.fail(error.isEmpty() ? L_ERROR_MESSAGE_ADD : error);
    }

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    CServerQuery insert(db(),
        QStringLiteral("INSERT INTO messages (uid, gid, msg, time_added) "
                       "VALUES (:uid, :gid, :msg, :now)"));
    insert.bind(":uid", uid).bind(":gid", room).bind(":msg", cutMessage(text)).bind(":now", nowText());
    if (!insert.exec())
        return request.fail(insert.errorText());
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(true);
}

qint64 CEngineServerModelLocal::chatBeforeRun()
{
    if (_timeRun.isEmpty())
        return 0;
    if (_chatBeforeRun >= 0)
        return _chatBeforeRun;
    // One scan per server start; later messages get higher ids, so the bound stays true.
    CServerQuery q(db(),
        QStringLiteral("SELECT COALESCE((SELECT MIN(id) FROM messages WHERE time_added > :since) - 1, "
                       "(SELECT MAX(id) FROM messages), 0)"));
    q.bind(":since", _timeRun);
    if (!q.exec() || !q.next())
        return 0;
    _chatBeforeRun = q.value(0).toLongLong();
    return _chatBeforeRun;
}

void CEngineServerModelLocal::doGetMessages(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_CHAT_MESSAGES);
    const int uid = requireSession(data, QString());
    if (!uid)
        return;
    if (!hasDatabase())
        return request.fail(L_ERROR_CHAT_MESSAGES);
    int limit = intField(data, QStringLiteral("limit"), 0);
    if (limit < 1 || limit > CHAT_LIMIT_MAX)
        limit = CHAT_LIMIT_DEFAULT;

    const int room = intField(data, QStringLiteral("gameID"), 0);
    if (room != 0) {
        QString error;
        if (!tookSeatIn(uid, room, &error))
            return request.fail(error.isEmpty() ? L_ERROR_CHAT_MESSAGES : error);
    }
    CServerQuery top(db(), QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM messages"));
    if (!top.exec() || !top.next())
        return request.fail(top.errorText());
    const qint64 newest = top.value(0).toLongLong();
    const QPair<int, int> reader{ uid, room };
    // messages.gid has no index: the scan is a range of the primary key, starting past
    // what the reader has read and past everything added before this server started.
    const qint64 after = std::max(_chatReadUpTo.value(reader, 0), chatBeforeRun());

    // The oldest unread messages go first, so a burst larger than one poll reaches the
    // reader in order over the next polls instead of skipping its older part.
    CServerQuery q(db(),
        QStringLiteral("SELECT m.id, m.uid, m.msg, m.time_added, u.name, u.avatar FROM messages m "
                       "LEFT JOIN users u ON u.id = m.uid "
                       "WHERE m.id > :after AND m.gid = :gid AND (:since = '' OR m.time_added > :since) "
                       "AND NOT EXISTS (SELECT 1 FROM msgreaded r WHERE r.mid = m.id AND r.uid = :uid) "
                       "ORDER BY m.id ASC LIMIT :limit"));
    q.bind(":after", after).bind(":gid", room).bind(":since", _timeRun);
    q.bind(":uid", uid).bind(":limit", limit);
    if (!q.exec())
        return request.fail(q.errorText());
    QList<CChatMessageEntity> messages;
    while (q.next()) {
        CChatMessageEntity message;
        message.id = q.value(0).toInt();
        message.uid = q.value(1).toInt();
        message.message = q.value(2).toString();
        message.time = fromSqlTime(q.value(3).toString());
        message.name = q.value(4).toString();
        message.avatar = q.value(5).toString();
        messages.append(message);
    }
    const auto remember = [&](qint64 upTo) {
        if (_chatReadUpTo.size() >= CHAT_READERS_MAX)
            _chatReadUpTo.clear();
        _chatReadUpTo.insert(reader, upTo);
    };
    if (messages.isEmpty()) {
        remember(newest);
        return request.fail(L_ERROR_CHAT_MESSAGES);
    }

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    const QString now = nowText();
    for (const CChatMessageEntity &message : messages) {
        CServerQuery mark(
            db(), QStringLiteral("INSERT INTO msgreaded (mid, uid, time_readed) VALUES (:mid, :uid, :now)"));
        mark.bind(":mid", message.id).bind(":uid", uid).bind(":now", now);
        if (!mark.exec())
            return request.fail(mark.errorText());
    }
    if (!tx.commit())
        return request.fail(tx.errorText());
    remember(messages.size() < limit ? newest : messages.last().id);
    request.done(CGameTools::serializeAoISO(messages, CGameTools::SEPARATOR_GAMES));
}
