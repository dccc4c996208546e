#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>

class CPaintedItem;
class CSimpleButton;
class QGraphicsPixmapItem;

// A strip of picture buttons that waits out of sight beyond one edge of the screen and
// slides in and out, about 300 units a second on the frame clock, when its pull tab is
// pressed. A press on an item is reported, by the item's id in eventTagID(), only while
// the menu is fully in view. The menu itself takes no pointer input.
class CPullMenu : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int POSITION_RIGHT = 0;
    static constexpr int POSITION_BOTTOM = 1;
    static constexpr int POSITION_LEFT = 2;
    static constexpr int POSITION_TOP = 3;

    static constexpr int ITEM_SIZE_DEFAULT = 60;
    static constexpr int SPEED_DEFAULT = 5;
    // Units a second; the speed per frame is this over the display's frame rate.
    static constexpr int SLIDE_RATE = 300;
    static constexpr int PULL_SIZE = 60;
    static constexpr int PULL_X = 370;
    static constexpr int PULL_Y = 60;

    explicit CPullMenu(
        int position = POSITION_TOP, int size = ITEM_SIZE_DEFAULT, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int eventTagID() const { return _eventTagID; }
    int position() const { return _position; }
    void setPosition(int position);
    void setBackground(const QImage &picture);

    CSimpleButton *addMenuItem(
        int id, const QImage &normal, const QImage &hover, const QImage &pressed, const QImage &disabled);
    CSimpleButton *getMenuItem(int id) const;
    QList<CSimpleButton *> items() const { return _items; }

    void doHide(bool atOnce = false);
    void clearEvents() { _eventTagID = -1; }
    void cleanup();

    // The motion state: 0 hidden, 1 sliding in, 2 sliding out, 3 shown.
    int animationState() const { return _animationState; }
    int animationSpeed() const { return _animationSpeed; }
    bool isFullyShown() const { return _animationState == ANIMATION_STATE_SHOW; }

    QVariant tag;
    QVariant id = 0;

signals:
    void changed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    static constexpr int ANIMATION_STATE_HIDE = 0;
    static constexpr int ANIMATION_STATE_SHOWING = 1;
    static constexpr int ANIMATION_STATE_HIDING = 2;
    static constexpr int ANIMATION_STATE_SHOW = 3;

    bool movesHorizontally() const { return _position == POSITION_LEFT || _position == POSITION_RIGHT; }
    qreal shownPlace() const;
    qreal hiddenPlace() const;
    qreal coordinate() const;
    void setCoordinate(qreal value);
    void attach();
    void step();
    void pull();
    void layoutItems();
    QPointF itemPlace(int position) const;

    int _width = ITEM_SIZE_DEFAULT;
    QGraphicsPixmapItem *_bg = nullptr;
    QList<CSimpleButton *> _items;
    int _position = POSITION_TOP;
    int _animationState = ANIMATION_STATE_SHOW;
    int _animationSpeed = SPEED_DEFAULT;
    int _eventTagID = -1;
    CPaintedItem *_pull = nullptr;
    bool _attached = false;
};
