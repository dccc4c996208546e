/*
 * Keeps the process-wide list of living screens and drives each one's picture loading, input
 * blocking and event reports. The constructor hides and names the screen and gives it an empty
 * background slot before listing it. Later visibility changes pass through itemChange, which calls
 * the subclass's picture hooks. A press on a connected button goes through buttonPressed to
 * setEventID, whose changed() signal tells the owner to read the code.
 */
#include "CGameScreenObject.h"

#include "CMain.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "ZOrder.h"

#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>

namespace {
QList<CGameScreenObject *> &screens()
{
    static QList<CGameScreenObject *> list;
    return list;
}
unsigned &builtCount()
{
    // Counts constructions and never falls, so a default name is not handed out again after its
    // screen is destroyed.
    static unsigned count = 0;
    return count;
}
} // namespace

CGameScreenObject::CGameScreenObject(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    ++builtCount();
    setObjectName(NAME_PREFIX + QString::number(builtCount()));
    setFlag(ItemHasNoContents);
    // This already reaches itemChange while _background is null; _shown is still false, so neither
    // branch there runs.
    hide();
    _background = new CShownPicture(this);
    _background->setZValue(ZOrder::BACKGROUND);
    _background->setAcceptedMouseButtons(Qt::NoButton);
    screens().append(this);
}

CGameScreenObject::~CGameScreenObject()
{
    screens().removeAll(this);
}

const QList<CGameScreenObject *> &CGameScreenObject::registry()
{
    return screens();
}

unsigned CGameScreenObject::screenCount()
{
    return builtCount();
}

CGameScreenObject *CGameScreenObject::findObjectByName(const QString &name)
{
    for (CGameScreenObject *screen : screens())
        if (screen->objectName() == name)
            return screen;
    return nullptr;
}

void CGameScreenObject::setEventID(int eventID)
{
    // Stored before the signal, so a directly connected slot reads the new code.
    _eventID = eventID;
    emit changed();
}

void CGameScreenObject::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // A disabled screen takes the pointer events meant for its children and drops them;
    // Qt's own enabled flag would grey the children and change their looks.
    setFiltersChildEvents(!enabled);
}

void CGameScreenObject::setBackground(const QImage &picture)
{
    _background->setPicture(picture);
}

void CGameScreenObject::clearBackground()
{
    _background->setPicture(QImage());
}

void CGameScreenObject::applyTextBlur(QGraphicsItem *text)
{
    auto *blur = new QGraphicsBlurEffect();
    blur->setBlurRadius(TEXT_BLUR);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    text->setGraphicsEffect(blur);
}

void CGameScreenObject::connectButton(CSimpleButton *button)
{
    // With this as the context object, the connection ends when either the screen or the button is
    // destroyed.
    connect(button, &CSimpleButton::changed, this, [this, button]() {
        if (button->eventID() == CSimpleButton::EVENT_BUTTON_DOWN)
            buttonPressed(button);
    });
}

void CGameScreenObject::playClick()
{
    if (!CMain::soundMute())
        CSoundChannel::create()->play(CSound::effect(QStringLiteral("RSoundClick")));
}

void CGameScreenObject::reportButton(CSimpleButton *button)
{
    playClick();
    // An id that is not a number converts to 0, and that 0 is still reported.
    setEventID(button->id.toInt());
}

QVariant CGameScreenObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The scene also announces a visible item as becoming visible when it first polishes
    // it (on the next turn of the event loop, or when the scene is drawn), so the screen
    // keeps its own account: pictures load once per real showing.
    if (change == ItemVisibleChange && value.toBool() && !_shown) {
        // Set before the hook runs, so another visible notice arriving during loading cannot load
        // the pictures twice.
        _shown = true;
        loadPictures();
    } else if (change == ItemVisibleHasChanged && !value.toBool() && _shown) {
        _shown = false;
        releasePictures();
        if (_background)
            clearBackground();
    }
    return QGraphicsObject::itemChange(change, value);
}

bool CGameScreenObject::isPointerEvent(const QEvent *event)
{
    // Hover leave is not listed, so a child of a disabled screen still receives it and can end a
    // hover begun earlier.
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
    case QEvent::GraphicsSceneHoverEnter:
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneWheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

bool CGameScreenObject::sceneEventFilter(QGraphicsItem *, QEvent *event)
{
    // Returning true consumes the event before the child sees it; other kinds of event pass even
    // while the screen is disabled.
    return !_enabled && isPointerEvent(event);
}
