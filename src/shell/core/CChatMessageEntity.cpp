/*
 * Turns a chat message into JSON text and back, converting its time to and from a date text on the
 * way.
 */
#include "CChatMessageEntity.h"

#include "CClock.h"
#include "CDateUtils.h"
#include "CGameTools.h"
#include "CJsonWriter.h"

// The stamp comes from CClock, so it follows virtual time as well.
CChatMessageEntity::CChatMessageEntity()
    : time(CClock::nowUtc().toLocalTime())
{
}

QString CChatMessageEntity::serialize() const
{
    return CJsonWriter()
        .add("id", id)
        .add("uid", uid)
        .add("name", name)
        .add("avatar", avatar)
        .add("message", message)
        .add("time", CDateUtils::toUtcDateText(time))
        .text();
}

void CChatMessageEntity::restore(const QString &text)
{
    QJsonObject o;
    // Unreadable text leaves the fields as they were.
    if (!CGameTools::readObject(text, o))
        return;
    id = o.value("id").toInt();
    uid = o.value("uid").toInt();
    name = o.value("name").toString();
    avatar = o.value("avatar").toString();
    message = o.value("message").toString();
    time = CDateUtils::fromDateText(o.value("time").toString());
}
