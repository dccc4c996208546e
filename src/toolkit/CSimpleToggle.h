#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QVariant>
#include <array>

class QGraphicsPixmapItem;

// What the check box and the radio button share: eight pictures, one for each of four
// states with and without the checked bit, a drawn fallback where a picture is missing,
// and reports of press, release and change. A press never changes the value; the owner
// sets checked, and that change is reported before the setter returns. The change notice
// does not travel on to containers.
class CSimpleToggle : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_HOVER = 1;
    static constexpr int STATE_PRESSED = 2;
    static constexpr int STATE_DISABLED = 3;
    static constexpr int STATE_CHECKED = 4;

    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_BUTTON_DOWN = 1;
    static constexpr int EVENT_BUTTON_UP = 2;
    static constexpr int EVENT_CHANGE = 3;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int eventID() const { return _eventID; }
    // The visual state, 0 to 7: one of the four states plus STATE_CHECKED while checked.
    int state() const { return _state; }
    bool hovered() const { return _hover; }

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool checked() const { return _checked; }
    void setChecked(bool checked);

    int width() const { return 2 * _radius; }
    int height() const { return 2 * _radius; }

    void setFrameImage(uint state, const QImage &picture);
    // True while the picture of the current visual state is missing and the fallback shows.
    bool showsFallback() const;

    QVariant tag = 0;
    QVariant id = 0;

signals:
    void changed();

protected:
    explicit CSimpleToggle(int radius, QGraphicsItem *parent);

    virtual void drawFallback(QPainter *painter) const = 0;

    void press();
    void release();

    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    int checkedBit() const { return _checked ? STATE_CHECKED : 0; }
    void setState(int state);
    void report(int eventID);
    void redraw();

    QGraphicsPixmapItem *_image = nullptr;
    std::array<QImage, 8> _frames;
    int _state = STATE_NORMAL;
    int _radius = 8;
    bool _checked = false;
    bool _hover = false;
    bool _enabled = true;
    int _eventID = EVENT_NONE;
};
