/*
 * Moves a strip of buttons between two coordinates on one axis, x for the side edges and y for the
 * top and bottom ones. attach() runs once, when the menu first has a scene; it sets the speed,
 * puts the menu out of view and connects step() to the frame clock. From then on pull() and
 * doHide() mostly just change _animationState, and step() does the moving and settles the state on
 * arrival. Item presses come in through each button's changed() signal and go out as the menu's
 * own changed().
 */
#include "CPullMenu.h"

#include "CDisplayRate.h"
#include "CFrameClock.h"
#include "CPaintedItem.h"
#include "CSimpleButton.h"
#include "CWidgetKit.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <cmath>

CPullMenu::CPullMenu(int position, int size, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    // Edge and width must be set before attach() can run at the end of this constructor, because
    // shownPlace() and hiddenPlace() are worked out from them.
    _position = position;
    _width = size;
    setAcceptedMouseButtons(Qt::NoButton);

    // Created before any menu item, so at equal z values the items are drawn over it.
    _bg = new QGraphicsPixmapItem(this);
    _bg->setTransformationMode(Qt::SmoothTransformation);
    _bg->setAcceptedMouseButtons(Qt::NoButton);

    _pull = new CPaintedItem(this);
    _pull->setRect(QRectF(0, 0, PULL_SIZE, PULL_SIZE));
    _pull->setPos(PULL_X, PULL_Y);
    _pull->setCursor(Qt::PointingHandCursor);
    _pull->onClick = [this](QGraphicsSceneMouseEvent *) { pull(); };
    _pull->updateInput();
    // Built under a parent that is already in a scene, the menu never hears of its scene
    // arriving (that notice went out while the base was being built): it attaches now.
    if (scene())
        attach();
}

void CPullMenu::setPosition(int position)
{
    if (position < POSITION_RIGHT || position > POSITION_TOP || position == _position)
        return;
    _position = position;
    // Items run down a side menu and across a top or bottom one, so a new edge means new item
    // places.
    layoutItems();
}

void CPullMenu::setBackground(const QImage &picture)
{
    _bg->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

CSimpleButton *CPullMenu::addMenuItem(
    int id, const QImage &normal, const QImage &hover, const QImage &pressed, const QImage &disabled)
{
    auto *button = new CSimpleButton();
    button->setParentItem(this);
    button->setFrameImage(CSimpleButton::STATE_NORMAL, normal);
    button->setFrameImage(CSimpleButton::STATE_HOVER, hover);
    button->setFrameImage(CSimpleButton::STATE_PRESSED, pressed);
    button->setFrameImage(CSimpleButton::STATE_DISABLED, disabled);
    button->id = id;
    // The list size is read before the append, so it is the new item's index: the first button
    // gets place 0.
    button->setPos(itemPlace(int(_items.size())));
    _items.append(button);
    // The signal carries no arguments, so the kind of event is read back from the button. The id
    // is stored before changed() goes out, so a listener can already read it through eventTagID().
    connect(button, &CSimpleButton::changed, this, [this, button]() {
        if (_animationState != ANIMATION_STATE_SHOW || button->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
            return;
        _eventTagID = button->id.toInt();
        emit changed();
    });
    return button;
}

// With duplicate ids the button added first is returned; an unknown id gives a null pointer.
CSimpleButton *CPullMenu::getMenuItem(int id) const
{
    for (CSimpleButton *button : _items) {
        if (button->id.toInt() == id)
            return button;
    }
    return nullptr;
}

void CPullMenu::doHide(bool atOnce)
{
    // Without a scene an immediate hide only marks the menu as sliding out; attach() later places
    // it out of view.
    if (atOnce && scene()) {
        setCoordinate(hiddenPlace());
        _animationState = ANIMATION_STATE_HIDE;
        return;
    }
    _animationState = ANIMATION_STATE_HIDING;
}

void CPullMenu::cleanup()
{
    // The list is emptied before the buttons are deleted, so _items never holds a pointer to a
    // deleted button.
    const QList<CSimpleButton *> items = _items;
    _items.clear();
    for (CSimpleButton *button : items)
        delete button;
}

QVariant CPullMenu::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged && !_attached && value.value<QGraphicsScene *>())
        attach();
    return QGraphicsObject::itemChange(change, value);
}

void CPullMenu::attach()
{
    // Keeps later scene changes from attaching again, which would connect step() twice and double
    // the speed.
    _attached = true;
    const double fps = CDisplayRate::nominal(scene());
    // Whole units per frame: at 60 frames a second 300 / 60 gives 5, at 144 the fraction is
    // dropped and gives 2.
    _animationSpeed = fps > 0 ? int(SLIDE_RATE / fps) : SPEED_DEFAULT;
    // Sets the cross axis to 0 as well; doHide(true) then changes only the sliding axis.
    if (movesHorizontally())
        setPos(shownPlace(), 0);
    else
        setPos(0, shownPlace());
    doHide(true);
    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CPullMenu::step);
}

qreal CPullMenu::shownPlace() const
{
    switch (_position) {
    case POSITION_RIGHT:
        return CWidgetKit::DESIGN_WIDTH - _width;
    case POSITION_BOTTOM:
        return CWidgetKit::DESIGN_HEIGHT - _width;
    default:
        return 0;
    }
}

qreal CPullMenu::hiddenPlace() const
{
    switch (_position) {
    case POSITION_RIGHT:
        return CWidgetKit::DESIGN_WIDTH;
    case POSITION_BOTTOM:
        return CWidgetKit::DESIGN_HEIGHT;
    default:
        return -_width;
    }
}

qreal CPullMenu::coordinate() const
{
    return movesHorizontally() ? x() : y();
}

void CPullMenu::setCoordinate(qreal value)
{
    if (movesHorizontally())
        setX(value);
    else
        setY(value);
}

void CPullMenu::step()
{
    qreal c = std::trunc(coordinate());
    const qreal shown = shownPlace();
    const qreal hidden = hiddenPlace();
    // +1 when sliding in increases the coordinate (top and left edges), -1 otherwise.
    const qreal inward = shown >= hidden ? 1 : -1;
    if (_animationState == ANIMATION_STATE_SHOWING) {
        c += inward * _animationSpeed;
        // Multiplying by the direction lets one test serve all edges, and landing exactly on the
        // target absorbs any overshoot. A top menu 60 wide at speed 5 goes from -60 to 0 in 12
        // frames; at speed 7 the ninth step would reach 3 and is set to 0.
        if ((c - shown) * inward >= 0) {
            c = shown;
            _animationState = ANIMATION_STATE_SHOW;
        }
    } else if (_animationState == ANIMATION_STATE_HIDING) {
        c -= inward * _animationSpeed;
        if ((c - hidden) * inward <= 0) {
            c = hidden;
            _animationState = ANIMATION_STATE_HIDE;
        }
    }
    setCoordinate(c);
}

// Only a fully shown menu starts to hide. A press while it is sliding out turns it round, and one
// while it is sliding in changes nothing.
void CPullMenu::pull()
{
    _animationState
        = _animationState == ANIMATION_STATE_SHOW ? ANIMATION_STATE_HIDING : ANIMATION_STATE_SHOWING;
}

void CPullMenu::layoutItems()
{
    for (int i = 0; i < _items.size(); ++i)
        _items[i]->setPos(itemPlace(i));
}

// Gives the centre of a square cell, since the buttons draw themselves around their origin. With
// width 60, index 2 lies at 30 + 2 * 60 = 150 along the strip and 30 across it.
QPointF CPullMenu::itemPlace(int position) const
{
    const qreal half = _width / 2.0;
    const qreal along = half + position * _width;
    return movesHorizontally() ? QPointF(half, along) : QPointF(along, half);
}
