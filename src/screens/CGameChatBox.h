#pragma once

#include "CChatMessageEntity.h"

#include <QGraphicsObject>
#include <QList>
#include <QVariant>

class CGameChatBoxItem;
class CInputViewBox;
class CSimpleButton;
class CSimpleEdit;
class QGraphicsRectItem;

// The chat panel along the bottom edge: the last five messages, the newest at the bottom
// and each older one fainter, over an edit line with a send and a close button. Its origin
// is the bottom-left corner of its area; everything lies above it. It sends nothing: it
// reports a send (button or Enter), a close, and messages that arrived while hidden.
class CGameChatBox : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int DEPTH = 5;
    // The longest chat line the server keeps, in UTF-16 units; the edit line holds no more.
    static constexpr int MAX_CHARS = 500;

    static constexpr int EDIT_LEFT = 10;
    static constexpr int EDIT_TOP = -47;
    static constexpr int EDIT_WIDTH = 670;
    static constexpr int EDIT_HEIGHT = 34;
    static constexpr int LINE_SPACING = 30;
    static constexpr int BAND_MARGIN = 10;
    static constexpr double FADE_PER_LINE = 0.15;
    static constexpr int SEND_X = 722;
    static constexpr int CLOSE_X = 775;
    static constexpr int BUTTON_Y = -30;
    static constexpr double BAND_OPACITY = 0.5;
    // Where the mirror box stands above the soft keyboard, in design units.
    static constexpr int MIRROR_LEFT = 30;
    static constexpr int MIRROR_TOP = 60;

    explicit CGameChatBox(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // The list text of one chat poll reply: records joined by "|+|". Only messages with a
    // higher id than any taken before are added, in the order of their ids.
    void setMessages(const QString &listText);
    // Puts the message on top, dropping the oldest beyond the depth.
    void addMessage(const CChatMessageEntity &message, bool redraw = true);
    // Forgets the messages, the highest id, the last list and the remembered top, so that
    // the messages of a newly connected server show.
    void reset();

    QString message() const;
    int newMessages() const { return _newMessages; }
    // Empties the edit line and gives it the input focus.
    void cleanup();

    int eventID() const { return _eventID; }
    const QList<CChatMessageEntity> &messages() const { return _messages; }
    const QList<CGameChatBoxItem *> &lines() const { return _messageBoxes; }
    CSimpleEdit *edit() const { return _edit; }
    CInputViewBox *mirrorBox() const { return _inputViewMessage; }
    // The top of the dark band behind the lines, in the box's coordinates.
    qreal bandTop() const;

    QVariant tag;
    int id = 0;

signals:
    void changed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void report(int eventID);
    void redrawLines();
    void countNewMessages();
    void onEditChanged();
    void onEditKey(int key);
    void onButton(CSimpleButton *button);
    void onKeyboardOpened(QGraphicsObject *field);
    void mirrorEdit();

    QList<CChatMessageEntity> _messages;
    QList<CGameChatBoxItem *> _messageBoxes;
    CSimpleEdit *_edit = nullptr;
    CSimpleButton *_buttonSend = nullptr;
    CSimpleButton *_buttonClose = nullptr;
    CInputViewBox *_inputViewMessage = nullptr;
    QGraphicsRectItem *_band = nullptr;
    int _eventID = 0;
    QString _messagesHash;
    int _idLastMessage = 0;
    CChatMessageEntity _lastMessage;
    int _newMessages = 0;
    bool _shown = true;
};
