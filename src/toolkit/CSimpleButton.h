#pragma once

#include "ToolkitTimings.h"

#include <QGraphicsObject>
#include <QImage>
#include <QVariant>
#include <array>

class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

// The push button of the widget kit: one picture per state, centred on the button's
// position, or a drawn look of four gradient boxes with a caption. It reports pointer
// activity through eventID() and changed(); owners act on EVENT_BUTTON_DOWN, so a press
// acts at pointer-down. Its change notice, alone among the widgets, travels on to the
// containers (CWidgetKit::bubble).
class CSimpleButton : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_HOVER = 1;
    static constexpr int STATE_PRESSED = 2;
    static constexpr int STATE_DISABLED = 3;

    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_BUTTON_DOWN = 1;
    static constexpr int EVENT_BUTTON_UP = 2;
    static constexpr int EVENT_MOUSE_HOVER = 3;
    static constexpr int EVENT_MOUSE_OUT = 4;

    static constexpr int HEIGHT_DEFAULT = 24;
    static constexpr int CLICK_DURATION = ToolkitTimings::CLICK_DURATION_MS;

    explicit CSimpleButton(bool drawn = false, const QString &caption = QString(), int height = 0,
        int width = 0, uint topColor = 0x4080B0, uint bottomColor = 0x004080,
        uint disabledTopColor = 0xA0A0A0, uint disabledBottomColor = 0x404040,
        QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int eventID() const { return _eventID; }
    int state() const { return _state; }
    bool hovered() const { return _hover; }

    // The widget's own flag, not Qt's inherited one.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    QString caption() const;
    void setCaption(const QString &caption);

    // The width of the picture of the state shown, 0 when that holder is empty.
    qreal width() const;

    void setFrameImage(uint state, const QImage &picture);
    QImage frameImage(uint state) const;

    void doClick();

    QVariant tag = 0;
    QVariant id = 0;

signals:
    void changed();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void setState(int state);
    void report(int eventID);
    void buildDrawnLook(const QString &caption, uint top, uint bottom, uint disabledTop, uint disabledBottom);
    void layoutCaption();

    std::array<QGraphicsPixmapItem *, 4> _frames{};
    std::array<QImage, 4> _images;
    QGraphicsSimpleTextItem *_label = nullptr;
    int _state = STATE_NORMAL;
    bool _hover = false;
    int _eventID = EVENT_NONE;
    bool _enabled = true;
    bool _busy = false;
    int _width = 0;
    int _height = 0;
};
