/*
 * Connects the chat box and its badge with the chat requests. Lines typed by the user go out
 * trimmed, polled messages come back through onChatMessages(), and both directions use room(), so
 * sending and polling address the same place. Visibility changes go through the display, which
 * also holds the unread count.
 */
#include "CChatArea.h"

#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CPollTimers.h"
#include "CStringUtils.h"

namespace {
constexpr int POLL_CHAT = CGameDef::ID_TIMER_POLL_CHAT;

// The line without blanks at either end.
QString trimmedLine(const QString &text)
{
    // For "  hi " the ends stop at 2 and 4, which leaves "hi". In an all-blank text the first loop
    // runs to the end, the second does not start, and the result is empty.
    qsizetype from = 0, to = text.size();
    while (from < to && CStringUtils::isBlank(text.at(from)))
        ++from;
    while (to > from && CStringUtils::isBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}
} // namespace

CChatArea::CChatArea(CClientContext &context, QObject *parent)
    : QObject(parent)
    , _ctx(context)
{
    // The token and the room are read each time the request runs, so the poll follows a change of
    // user or table without being set again.
    _ctx.polls->setRequest(POLL_CHAT, [this] { CClientRequests::chatMessages(_ctx.hid(), room()); });
}

int CChatArea::room() const
{
    return _ctx.polls->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT) ? _ctx.gameID() : 0;
}

void CChatArea::onGameChatChangeEvent()
{
    CClientDisplay &d = *_ctx.display;
    switch (d.chatEventID()) {
    case CGameEvent::EVENT_CHAT_MESSAGE: {
        const QString text = trimmedLine(d.chatMessage());
        // A blank line is not sent, but the input is cleaned up all the same.
        if (!text.isEmpty())
            CClientRequests::chatMessage(_ctx.hid(), _ctx.userID(), room(), text);
        d.chatCleanup();
        break;
    }
    case CGameEvent::EVENT_CLOSED:
        d.setChatVisible(false);
        break;
    case CGameEvent::EVENT_CHAT_NOTICE:
        d.setNotice(d.chatNewMessages());
        break;
    default:
        break;
    }
}

void CChatArea::onChatMessages(const QJsonValue &result)
{
    _ctx.display->setChatMessages(CClientContext::resultText(result));
    _ctx.polls->open(POLL_CHAT);
}

void CChatArea::show()
{
    _ctx.display->setChatVisible(true);
    // Shown, the box has no unread lines: the badge hides.
    _ctx.display->setNotice(_ctx.display->chatNewMessages());
}

void CChatArea::onChatNoticeMouseClickEvent()
{
    // Unlike toggle(), a click on the badge can only open the box, never close it.
    if (!_ctx.display->chatVisible())
        show();
}

void CChatArea::toggle()
{
    if (_ctx.display->chatVisible())
        _ctx.display->setChatVisible(false);
    else
        show();
}

void CChatArea::hideAll()
{
    _ctx.display->setChatVisible(false);
    _ctx.display->hideNotice();
}
