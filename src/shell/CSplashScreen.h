#pragma once

#include "ShellTimings.h"

#include <QGraphicsObject>
#include <QString>

class CTimer;
class QGraphicsSimpleTextItem;

// The one-line start-up splash over the 800 x 450 design space: a text followed by zero
// to three dots that cycle every 200 ms until paused.
class CSplashScreen : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 450;
    static constexpr int DOTS_INTERVAL = ShellTimings::SPLASH_DOTS_INTERVAL_MS;
    static constexpr int MAX_DOTS = 3;
    static constexpr QRgb TEXT_COLOR = 0x00F000;
    static constexpr int FONT_SIZE = 20;

    // The single splash, created on first use. Whoever removes it from the scene may
    // delete it; the next call then makes a new one.
    static CSplashScreen *instance();
    ~CSplashScreen() override;

    QString text() const { return _text; }
    // Shows the text without dots, centred; the next tick adds the dots.
    void setText(const QString &text);
    bool pause() const;
    void setPause(bool pause);

    // What the line shows right now, dots included.
    QString displayedText() const;
    int dots() const { return _dots; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    CSplashScreen();
    void tick();
    void show(const QString &line);
    void centre();

    QGraphicsSimpleTextItem *_label = nullptr;
    CTimer *_timer = nullptr;
    QString _text;
    int _dots = 0;
    qreal _left = 0;
};
