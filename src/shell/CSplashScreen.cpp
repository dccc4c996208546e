/*
 * Draws a dark green radial backdrop with a glowing line of text on it, whose trailing dots are
 * driven by a CTimer. The constructor builds the label, shows the first text and starts the timer;
 * each tick() then writes _text and the dots through show(). centre() works out the left edge that
 * show() reuses, so it has to run whenever _text changes.
 */
#include "CSplashScreen.h"

#include "CTimer.h"
#include "LANG.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QRadialGradient>

namespace {
CSplashScreen *g_splash = nullptr;
}

CSplashScreen *CSplashScreen::instance()
{
    if (!g_splash)
        g_splash = new CSplashScreen;
    return g_splash;
}

CSplashScreen::CSplashScreen()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);

    _label = new QGraphicsSimpleTextItem(this);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(FONT_SIZE);
    _label->setFont(font);
    _label->setBrush(QColor::fromRgb(TEXT_COLOR));
    _label->setAcceptedMouseButtons(Qt::NoButton);
    auto *glow = new QGraphicsDropShadowEffect;
    glow->setColor(QColor(0, 240, 0, 110));
    glow->setBlurRadius(14);
    glow->setOffset(0, 0);
    _label->setGraphicsEffect(glow);

    _text = LANG::isRussian() ? QStringLiteral("Загрузка") : QStringLiteral("Loading");
    show(_text);
    centre();
    // The line stays at the height of the first text.
    const QFontMetricsF metrics(font);
    _label->setY((HEIGHT - metrics.height()) / 2);

    _timer = new CTimer(DOTS_INTERVAL, 0, this);
    connect(_timer, &CTimer::timer, this, &CSplashScreen::tick);
    _timer->start();
}

CSplashScreen::~CSplashScreen()
{
    // Clears the shared pointer, so instance() builds a new splash instead of returning a deleted
    // one.
    if (g_splash == this)
        g_splash = nullptr;
}

void CSplashScreen::setText(const QString &text)
{
    _text = text;
    show(_text);
    centre();
}

bool CSplashScreen::pause() const
{
    return !_timer->running();
}

void CSplashScreen::setPause(bool pause)
{
    if (pause && _timer->running()) {
        _timer->stop();
        // The dots vanish from the line but _dots keeps its value, so a resumed cycle goes on
        // where it stopped.
        show(_text);
        centre();
    } else if (!pause && !_timer->running()) {
        _timer->start();
    }
}

QString CSplashScreen::displayedText() const
{
    return _label->text();
}

void CSplashScreen::tick()
{
    show(_text + QString(_dots, QLatin1Char('.')));
    // _dots now holds the number for the next tick: 0, 1, 2, 3, then (3 + 1) % 4 = 0.
    _dots = (_dots + 1) % (MAX_DOTS + 1);
}

void CSplashScreen::show(const QString &line)
{
    _label->setText(line);
    _label->setX(_left);
}

void CSplashScreen::centre()
{
    // Centred by the width without dots, so the dots grow to the right and the text
    // itself never moves while they cycle.
    const QFontMetricsF metrics(_label->font());
    // A text 100 wide gives (800 - 100) / 2 = 350.
    _left = (WIDTH - metrics.horizontalAdvance(_text)) / 2;
    _label->setX(_left);
}

QRectF CSplashScreen::boundingRect() const
{
    return QRectF(0, 0, WIDTH, HEIGHT);
}

void CSplashScreen::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QRadialGradient backdrop(QPointF(WIDTH / 2.0, HEIGHT / 2.0), WIDTH * 0.65);
    backdrop.setColorAt(0.0, QColor(0x10, 0x2a, 0x16));
    backdrop.setColorAt(1.0, QColor(0x02, 0x07, 0x04));
    painter->fillRect(boundingRect(), backdrop);
}
