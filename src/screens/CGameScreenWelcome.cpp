/*
 * Lays a title, a set of animated lights and an Enter button over a background. The constructor
 * makes the items once and leaves the button hidden until setReady shows it. loadPictures fills
 * the items and places the title and lights, while releasePictures empties them but keeps the
 * items for the next load. The tempos are drawn in the constructor and handed to the lights only
 * at the first load.
 */
#include "CGameScreenWelcome.h"

#include "CFlashLight.h"
#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CUtils.h"
#include "CWidgetKit.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>

namespace {
const QString LIGHT_PICTURE = QStringLiteral("RImageFlashLightA");
constexpr int TEMPO_CHOICES = 4; // a light's own tempo: 1 to 4
} // namespace

// Both lists must hold LIGHTS points, because loadPictures takes one for each light by index. A
// new title picture needs its own points here.
const QList<QPointF> &CGameScreenWelcome::lightPositions(bool russian)
{
    static const QList<QPointF> ru{ { 158, 129 }, { 263, 74 }, { 415, 149 }, { 463, 66 }, { 693, 136 } };
    static const QList<QPointF> other{ { 89, 142 }, { 273, 75 }, { 435, 148 }, { 489, 69 }, { 713, 137 } };
    return russian ? ru : other;
}

CGameScreenWelcome::CGameScreenWelcome()
{
    _title = new QGraphicsPixmapItem(this);
    _title->setAcceptedMouseButtons(Qt::NoButton);
    for (int i = 0; i < LIGHTS; ++i) {
        auto *light = new CFlashLight(CScreenPictures::image(LIGHT_PICTURE), 2, this);
        light->setAcceptedMouseButtons(Qt::NoButton);
        _lights.append(light);
        // Drawn once for each light and kept at the same index as the light in _lights; the added
        // 1 moves the draw into the range 1 to 4.
        _tempos.append(1 + CUtils::irandom(TEMPO_CHOICES));
    }
    _buttonEnter = CScreenWidgets::button(
        this, CGameEvent::EVENT_INTRO, QPointF(CWidgetKit::DESIGN_WIDTH / 2, ENTER_Y));
    _buttonEnter->setVisible(false);
    connectButton(_buttonEnter);
}

void CGameScreenWelcome::setReady(bool ready)
{
    _buttonEnter->setVisible(ready);
}

void CGameScreenWelcome::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundA")));
    for (CFlashLight *light : _lights)
        light->setBitmapData(CScreenPictures::image(LIGHT_PICTURE));

    _titlePicture = CScreenPictures::localized(QStringLiteral("RImageWelcome"));
    CScreenPictures::setCentred(_title, _titlePicture);
    _title->setPos(CWidgetKit::DESIGN_WIDTH / 2.0, CWidgetKit::DESIGN_HEIGHT / 2.0 - TITLE_ABOVE_CENTRE);

    // The language is read at each load, so after a change of language the lights move the next
    // time the pictures are loaded.
    const QList<QPointF> &positions = lightPositions(LANG::isRussian());
    for (int i = 0; i < LIGHTS; ++i) {
        _lights[i]->setPos(positions[i]);
        _lights[i]->setVisible(true);
    }
    // By the first showing every light has taken its display's tempo; the one drawn for
    // it replaces that and stays.
    if (!_temposGiven) {
        _temposGiven = true;
        for (int i = 0; i < LIGHTS; ++i)
            _lights[i]->setSpeedAnimation(_tempos[i]);
    }
    CScreenPictures::setButton(
        _buttonEnter, QStringLiteral("RImageButtonEnter"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
}

void CGameScreenWelcome::releasePictures()
{
    // Until the next load title() returns a null image.
    _titlePicture = QImage();
    _title->setPixmap(QPixmap());
    for (CFlashLight *light : _lights)
        light->setBitmapData(QImage());
    CScreenPictures::clearButton(_buttonEnter);
}
