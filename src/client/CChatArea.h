#pragma once

#include <QJsonValue>
#include <QObject>

class CClientContext;

// Chat: sending a line, the chat poll of the game's room or the lobby, the chat box and
// its unread badge.
class CChatArea : public QObject
{
    Q_OBJECT
public:
    explicit CChatArea(CClientContext &context, QObject *parent = nullptr);

    void onGameChatChangeEvent();
    void onChatMessages(const QJsonValue &result);
    void onChatNoticeMouseClickEvent();
    // The top menu's chat item.
    void toggle();
    // The welcome screen hides the box and the badge.
    void hideAll();

private:
    // The game's room while the table's poll runs, else the lobby (0).
    int room() const;
    void show();

    CClientContext &_ctx;
};
