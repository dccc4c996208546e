#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>

class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

// The unread badge: a small animated picture with the number of chat messages that came
// while the chat box was closed. It is hidden while that number is 0. Each showing picks
// one of six looks; the pictures change about six times a second at any frame rate.
class CNoticeView : public QGraphicsObject
{
    Q_OBJECT
public:
    static inline const QString LOOKS = QStringLiteral("ABCDEF");
    static inline const QString FRAME_DIGITS = QStringLiteral("1232");
    static constexpr int FRAMES_PER_SECOND_BASE = 24;
    static constexpr int DISPLAY_FRAMES_PER_PICTURE_AT_BASE = 4;
    static constexpr int COUNT_SIZE = 20;
    static constexpr int COUNT_COLOR = 0xFFFF33;

    explicit CNoticeView(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // Below 0 counts as 0; the badge shows exactly when the count is above 0.
    void setNotice(int count);
    int notice() const { return _notice; }
    QString countText() const;

    int look() const { return _look; }
    int frame() const { return _frame; }
    bool animating() const { return _animate; }
    int animateSpeed() const { return _animateSpeed; }
    QImage picture() const { return _frames.value(_frame); }

    QVariant tag;
    int id = 0;

signals:
    // A press on the badge; its owner opens the chat box. The badge itself reports nothing.
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onFrame();
    void showFrame();
    void pickLook();

    QList<QList<QImage>> _items;
    QList<QImage> _frames;
    int _look = 0;
    int _frame = 0;
    bool _animate = false;
    bool _shown = true;
    int _notice = 0;
    int _animateCount = 0;
    int _animateSpeed = 1;
    QGraphicsPixmapItem *_picture = nullptr;
    QGraphicsSimpleTextItem *_count = nullptr;
};
