#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QPointer>

class CSoundChannel;
class QGraphicsPixmapItem;
class QGraphicsRectItem;

// The overlay shown while the pack is shuffled: a half-transparent black backdrop over the
// whole design space (when the view sits at its centre) and the shuffling animation
// centred on the origin, with the looping shuffle sound while the overlay is shown.
// The animation holds about 60 pictures a second whatever the display's frame rate.
class CGamePackShufflingView : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int ANIMATION_FPS = 60;
    static constexpr qreal BACKDROP_ALPHA = 0.5;

    explicit CGamePackShufflingView(QGraphicsItem *parent = nullptr);
    ~CGamePackShufflingView() override;

    // The frames of the animation, shared by every overlay; the shell appends them.
    static QList<QImage> &frames();

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    void setMute(bool mute);
    bool mute() const { return _mute; }

    int frameIndex() const { return _frameIndex; }
    int frameStep() const { return _frameStep; }
    // The frame shown, -1 when none.
    int shownFrame() const { return _shown; }
    bool soundPlaying() const;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onFrame();
    void startSound();
    void stopSound();

    QGraphicsRectItem *_backdrop = nullptr;
    QGraphicsPixmapItem *_scene = nullptr;
    CSoundChannel *_sound = nullptr;
    int _frameIndex = 0;
    int _frameStep = 2;
    int _shown = -1;
    bool _mute = false;
};
