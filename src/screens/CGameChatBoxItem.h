#pragma once

#include <QGraphicsObject>

class CChatMessageEntity;
class QGraphicsTextItem;

// One line of the chat box: the sender's name in amber, a colon, and the message, white on
// one line that is cut off at the right edge. Name and text show exactly the characters
// they hold: they can neither style the line nor add markup.
class CGameChatBoxItem : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 750;
    static constexpr int HEIGHT = 30;
    static constexpr int FONT_SIZE = 18;
    static constexpr int TEXT_COLOR = 0xFFFFFF;
    static inline const QString NAME_COLOR = QStringLiteral("#FFC000");

    explicit CGameChatBoxItem(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    void setText(const CChatMessageEntity &message);
    // The characters the line shows.
    QString plainText() const;

    QGraphicsTextItem *messageBox = nullptr;
};
