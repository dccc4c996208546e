/*
 * Builds a drop-down list out of child items and keeps its highlight, chosen text and scroll
 * offset in step. Mouse input arrives through callbacks on the painted children, list keys through
 * an event filter on the scene. Both lead to setIndex, which silently moves the highlight, or to
 * choose, which copies the item into the text and reports a change. _items and _dropdownItems run
 * in parallel, position by position, so they must grow, be reordered and be cleared together.
 */
#include "CSimpleComboBox.h"

#include "CPaintedItem.h"
#include "CStyleRecord.h"
#include "CTextField.h"
#include "CWidgetKit.h"
#include "ZOrder.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {
// Row pictures are rendered at twice the design resolution to stay sharp on a scaled view.
constexpr int ROW_SCALE = 2;

// A box 24 high gets size 18; halves round up, so 22 gives 16.5 and then 17.
int fontSizeFor(int height)
{
    return int(std::lround(0.75 * height));
}
} // namespace

CSimpleComboBox::CSimpleComboBox(int width, int height, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    _height = qMax(0, height);
    // The button is a square of side _height cut from the right end, so the box may never be
    // narrower than it is high.
    _width = qMax(width, _height);
    setFlag(ItemIsFocusable);
    setAcceptedMouseButtons(Qt::NoButton);

    _textBox = new CPaintedItem(this);
    _textBox->onPaint = [this](QPainter *p) { paintBox(p); };
    _textBox->onHover = [this](bool entered) {
        _hover = entered;
        redraw();
    };
    _textBox->updateInput();

    _textHint = new CTextField(_textBox);
    _textHint->setTypeable(false);
    _textHint->setSelectable(false);
    _textHint->setFlag(ItemIsFocusable, false);
    _textInput = new CTextField(_textBox);
    _textInput->setTypeable(false);
    _textInput->setSelectable(false);
    _textInput->setPassKeys({ Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down });
    setFocusProxy(_textInput);
    // Down opens a closed list. When the list is open this call changes nothing, and keyDown moves
    // the highlight.
    connect(_textInput, &CTextField::keyPassed, this, [this](int key) {
        if (key == Qt::Key_Down && enabled())
            open();
    });
    // Typing leaves _index and _data alone; data() returns the typed text itself while the box is
    // editable.
    connect(_textInput, &CTextField::edited, this, [this]() {
        updateHint();
        report(EVENT_CHANGE);
    });

    _dropdownButton = new CPaintedItem(_textBox);
    _dropdownButton->onClick = [this](QGraphicsSceneMouseEvent *) { setDropdown(!_expanded); };
    _dropdownButton->updateInput();

    _dropdownBox = new CPaintedItem(this);
    _dropdownBox->setZValue(ZOrder::COMBO_DROPDOWN);
    _dropdownBox->onPaint = [this](QPainter *p) { paintFrame(p); };
    // Hidden directly rather than through close(), which would return at once because _expanded
    // already starts as false.
    _dropdownBox->setVisible(false);

    _dropdownContainer = new CPaintedItem(_dropdownBox);
    // Clipping makes this item the window: the content slides beneath it and rows outside are cut
    // off.
    _dropdownContainer->setFlag(ItemClipsChildrenToShape);
    _dropdownContainer->setPos(1, 1);
    // The click position is relative to the window, so the offset is added to get a place in the
    // content. With rows 24 high and an offset of 48, a click at 30 becomes 78, which is row 3.
    _dropdownContainer->onClick
        = [this](QGraphicsSceneMouseEvent *event) { clickRow(event->pos().y() + _offset); };
    // Each wheel event moves one row whatever the size of its delta; a positive delta goes towards
    // the first row.
    _dropdownContainer->onWheel
        = [this](QGraphicsSceneWheelEvent *event) { scrollBy(event->delta() > 0 ? -1 : 1); };
    _dropdownContainer->updateInput();

    _dropdownContent = new CPaintedItem(_dropdownContainer);
    _highlight = new QGraphicsRectItem(_dropdownContent);
    _highlight->setPen(Qt::NoPen);
    _highlight->setAcceptedMouseButtons(Qt::NoButton);

    layoutParts();
    applyFont();
    updateHint();
    updateButtonCursor();
    redraw();
}

CSimpleComboBox::~CSimpleComboBox()
{
    // _hookedScene is a QPointer, so it is null here if the scene was destroyed first.
    if (_hookedScene)
        _hookedScene->removeEventFilter(this);
}

QRectF CSimpleComboBox::boundingRect() const
{
    return QRectF(0, 0, _width, _height);
}

// ---- properties --------------------------------------------------------------------------

void CSimpleComboBox::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    close();
    redraw();
}

void CSimpleComboBox::setWidth(int width)
{
    width = qMax(width, _height);
    if (width == _width)
        return;
    // Qt needs this call before the size behind boundingRect() changes, or the scene keeps stale
    // geometry.
    prepareGeometryChange();
    _width = width;
    layoutParts();
    // Row pictures are rendered at a fixed width, so each must be drawn again.
    layoutRows(true);
    setOffset(0);
    close();
    redraw();
}

void CSimpleComboBox::setHeight(int height)
{
    height = qMax(0, height);
    if (height == _height)
        return;
    prepareGeometryChange();
    _height = height;
    _width = qMax(_width, _height);
    layoutParts();
    applyFont();
    layoutRows(true);
    // layoutParts only clamps the old offset, which was counted in rows of the old height.
    // Starting again at 0 restores a whole number of rows.
    setOffset(0);
    close();
    redraw();
}

void CSimpleComboBox::setDropdown(bool open)
{
    // Only a real change is reported, so close() can be called freely, even twice in a row.
    if (open == _expanded)
        return;
    _expanded = open;
    _dropdownBox->setVisible(open);
    if (open) {
        _dropdownBox->setZValue(ZOrder::COMBO_DROPDOWN);
        raiseInContainer();
    }
    redraw();
    report(open ? EVENT_DROPDOWN : EVENT_CLOSEUP);
}

void CSimpleComboBox::setIndex(int index)
{
    // Any negative index means no highlight, and one past the end becomes the last item. In an
    // empty list length() - 1 is -1, so the result is again no highlight.
    index = index < 0 ? -1 : qMin(index, length() - 1);
    if (index == _index)
        return;
    _index = index;
    updateHighlight();
}

void CSimpleComboBox::setSorted(bool sorted)
{
    if (sorted == _sorted)
        return;
    _sorted = sorted;
    // Switching sorting off keeps the present order; the order of insertion is not stored.
    if (sorted) {
        sortItems();
        redraw();
    }
}

void CSimpleComboBox::setHint(const QString &hint)
{
    _hint = hint;
    _textHint->setText(hint);
    updateHint();
}

void CSimpleComboBox::setRowCount(int count)
{
    count = qBound(1, count, ROW_COUNT_MAX);
    if (count == _rowCount)
        return;
    _rowCount = count;
    layoutParts();
    setOffset(0);
    redraw();
}

QVariant CSimpleComboBox::data() const
{
    // _data belongs to the last chosen item, which can differ from the highlighted one at _index.
    return _editable ? QVariant(_textInput->text()) : _data;
}

QString CSimpleComboBox::text() const
{
    return _textInput->text();
}

void CSimpleComboBox::setEditable(bool editable)
{
    if (editable == _editable)
        return;
    _editable = editable;
    // The kind of the text is decided now and not looked at again when items or enabling change.
    const bool typeable = editable && enabled();
    _textInput->setTypeable(typeable);
    _textInput->setSelectable(typeable);
}

bool CSimpleComboBox::isHintShown() const
{
    return _textHint->isVisible();
}

// ---- items -------------------------------------------------------------------------------

void CSimpleComboBox::addItem(const QVariantMap &record)
{
    if (!record.contains(QStringLiteral("label")) || !record.contains(QStringLiteral("data")))
        return;
    addItem(CSimpleComboBoxItem(
        record.value(QStringLiteral("label")).toString(), record.value(QStringLiteral("data"))));
}

void CSimpleComboBox::addItem(const CSimpleComboBoxItem &item)
{
    if (item.label.isEmpty() || !CStyleRecord::isSetValue(item.data))
        return;
    // The caller's index is replaced by the item's position in this list, which sortItems relies
    // on to find the highlighted item again.
    _items.append(CSimpleComboBoxItem(item.label, item.data, length()));
    // The row is built after the append because buildRow reads the label from _items.
    buildRow(length() - 1);
    if (_sorted)
        sortItems();
    if (length() == 1 && _hint.isEmpty()) {
        // The first item of a box without a prompt is chosen at once, silently.
        _index = 0;
        updateHighlight();
        _textInput->setText(_items.first().label);
        _data = _items.first().data;
        updateHint();
    }
    layoutParts();
    updateButtonCursor();
    redraw();
}

std::optional<CSimpleComboBoxItem> CSimpleComboBox::getItem(int position) const
{
    if (position < 0 || position >= length())
        return std::nullopt;
    return CSimpleComboBoxItem(_items[position].label, _items[position].data, _items[position].index);
}

void CSimpleComboBox::selectItem(int position)
{
    // Since setIndex clamps, a position past the end chooses the last item. Choosing the item
    // already highlighted still reports a change.
    setIndex(position);
    if (_index >= 0)
        choose();
}

void CSimpleComboBox::cleanup()
{
    // Deleting a graphics item also takes it out of its parent and scene, so only the list entries
    // remain to be cleared.
    for (Row &row : _dropdownItems)
        delete row.item;
    _dropdownItems.clear();
    _items.clear();
    _index = -1;
    updateHighlight();
    _data = QString();
    setOffset(0);
    layoutParts();
    // Text in an editable box is kept. Otherwise it is emptied and reported, after _data has been
    // reset, so a listener reads the new state.
    if (!_editable && !_textInput->text().isEmpty()) {
        _textInput->setText(QString());
        updateHint();
        report(EVENT_CHANGE);
    }
    updateButtonCursor();
    redraw();
}

void CSimpleComboBox::setStyle(const QVariantMap &style)
{
    if (style.isEmpty())
        return;
    const QStringList taken = _style.apply(style);
    // Text colour and font are baked into the row pictures; the other colours are read when
    // painting, so redraw() is enough for them.
    if (taken.contains(QLatin1String("colorText")) || taken.contains(QLatin1String("fontFamily"))) {
        applyFont();
        layoutRows(true);
    }
    redraw();
}

void CSimpleComboBox::setFocus()
{
    if (scene())
        _textInput->QGraphicsObject::setFocus(Qt::OtherFocusReason);
}

// ---- behaviour ---------------------------------------------------------------------------

void CSimpleComboBox::report(int eventID)
{
    // The kind is stored before the signal so that a slot calling eventID() reads the event being
    // reported.
    _eventID = eventID;
    emit changed();
}

void CSimpleComboBox::choose()
{
    // This reference points into _items and must not be used after report(), since a slot may
    // alter the list. Closing last means the change is reported before the close-up.
    const CSimpleComboBoxItem &item = _items[_index];
    _textInput->setText(item.label);
    _data = item.data;
    report(EVENT_CHANGE);
    updateHint();
    close();
}

void CSimpleComboBox::sortItems()
{
    // The stored index identifies the highlighted item across the sort. With C, A, B and C
    // highlighted, the old index is 0; after sorting, C is found at position 2 and becomes the new
    // highlight.
    const int highlightedIndex = _index >= 0 ? _items[_index].index : -1;
    const int highlightRow = _index - topRow();
    // Equal labels keep their relative order. QString compares by character code, so "Z" comes
    // before "a".
    std::stable_sort(_items.begin(), _items.end(),
        [](const CSimpleComboBoxItem &a, const CSimpleComboBoxItem &b) { return a.label < b.label; });
    int newHighlight = -1;
    for (int i = 0; i < length(); ++i) {
        if (highlightedIndex >= 0 && _items[i].index == highlightedIndex && newHighlight < 0)
            newHighlight = i;
        // Renumbering must follow the comparison above, which still needs the item's old index.
        _items[i].index = i;
    }
    // The row items stay where they are; only those whose label has changed are rendered again.
    layoutRows(false);
    if (highlightedIndex >= 0) {
        _index = newHighlight;
        updateHighlight();
        // The highlighted item keeps its row in the window, as far as the window can move.
        setOffset((newHighlight - highlightRow) * _height);
    }
}

void CSimpleComboBox::keyDown(int key)
{
    switch (key) {
    case Qt::Key_Up:
        if (!_expanded)
            return;
        // The window scrolls before the highlight moves, so the highlight stays visible. With row
        // 2 on top and highlighted, both become 1.
        if (_index == topRow())
            scrollBy(-1);
        if (_index > 0)
            setIndex(_index - 1);
        return;
    case Qt::Key_Down:
        if (!_expanded)
            return;
        // With three rows from row 0 and item 2 highlighted, the window moves to row 1 and the
        // highlight to item 3. At the end of the list setOffset clamps the scroll.
        if (_index >= 0 && _index == topRow() + _rowCount - 1)
            scrollBy(1);
        if (_index < length() - 1)
            setIndex(_index + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!_expanded)
            return;
        // choose() already closes the list; the close below matters when nothing is highlighted.
        if (_index >= 0)
            choose();
        close();
        return;
    default:
        return;
    }
}

// The first click on a row highlights it and a second click on it chooses it. A click below the
// last item gives a row past the end, which setIndex turns into the last item.
void CSimpleComboBox::clickRow(qreal windowY)
{
    if (_height <= 0)
        return;
    const int row = int(std::floor(windowY / _height));
    if (row == _index && _index >= 0)
        choose();
    else
        setIndex(row);
}

void CSimpleComboBox::scrollBy(int rows)
{
    setOffset(_offset + rows * _height);
}

void CSimpleComboBox::setOffset(int offset)
{
    // Both limits are whole multiples of the row height, so clamping never leaves a row partly
    // scrolled.
    _offset = qBound(0, offset, maxOffset());
    _dropdownContent->setPos(0, -_offset);
}

int CSimpleComboBox::maxOffset() const
{
    // Five items in a window of three rows 24 high can scroll by 48; a list that fits gives 0.
    return qMax(0, _height * (length() - _rowCount));
}

int CSimpleComboBox::topRow() const
{
    return _height > 0 ? _offset / _height : 0;
}

// ---- display-wide hooks ------------------------------------------------------------------

QVariant CSimpleComboBox::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The filter moves only when the box enters another scene. Leaving a scene keeps the hook,
    // which is why eventFilter compares scene() with the watched object.
    if (change == ItemSceneHasChanged) {
        QGraphicsScene *scene = value.value<QGraphicsScene *>();
        if (scene && scene != _hookedScene) {
            if (_hookedScene)
                _hookedScene->removeEventFilter(this);
            _hookedScene = scene;
            scene->installEventFilter(this);
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

bool CSimpleComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _hookedScene)
        return false;
    if (event->type() == QEvent::GraphicsSceneMousePress) {
        const auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        // A press outside closes the list but is not consumed, so the item under the pointer still
        // gets it. Presses on the box are left to its children, or the button's toggle would open
        // the list again.
        if (_expanded && !hitsBox(mouse->scenePos()))
            close();
        return false;
    }
    // A box that has left the display, or is hidden with its screen, no longer takes the
    // display's keys, so that it cannot swallow them for the screen that is shown.
    if (event->type() != QEvent::KeyPress || _redispatching || !enabled() || scene() != watched
        || !isVisible())
        return false;
    // Let the display deliver the key first: a key that a focused field keeps to itself
    // never reaches the box, as a key that bubbled to the display would.
    auto *key = static_cast<QKeyEvent *>(event);
    // sendEvent runs this filter again for the same event; the flag lets that nested pass go
    // through to the scene.
    _redispatching = true;
    QPointer<CSimpleComboBox> alive(this);
    QCoreApplication::sendEvent(watched, event);
    // A key handler may have deleted this box, after which no member may be touched. The event has
    // been delivered by then, so it is reported as handled.
    if (!alive)
        return true;
    _redispatching = false;
    if (key->isAccepted())
        return true;
    keyDown(key->key());
    // Returning true stops the scene from receiving the same key a second time.
    key->accept();
    return true;
}

bool CSimpleComboBox::hitsBox(const QPointF &scenePos) const
{
    if (_textBox->rect().contains(_textBox->mapFromScene(scenePos)))
        return true;
    // The window is always rowCount rows high, while the frame shrinks to the items. With one item
    // and three rows of 24, the frame is 24 high but presses down to 73 count as inside.
    return _expanded
        && (_dropdownBox->rect().contains(_dropdownBox->mapFromScene(scenePos))
            || _dropdownContainer->rect().contains(_dropdownContainer->mapFromScene(scenePos)));
}

// Lifts the whole box above its siblings so that the open list covers them. Siblings at 0 and 5
// put it at 6; if none is level or higher, its place is kept.
void CSimpleComboBox::raiseInContainer()
{
    const QList<QGraphicsItem *> siblings = parentItem() ? parentItem()->childItems()
        : scene()                                        ? scene()->items()
                                                         : QList<QGraphicsItem *>();
    qreal top = zValue();
    bool below = false;
    for (QGraphicsItem *item : siblings) {
        // Without a parent the list holds every item of the scene, so nested ones are filtered out
        // here.
        if (item == this || item->parentItem() != parentItem())
            continue;
        if (item->zValue() >= top) {
            top = item->zValue();
            below = true;
        }
    }
    if (below)
        setZValue(top + 1);
}

// ---- layout and drawing ------------------------------------------------------------------

void CSimpleComboBox::buildRow(int position)
{
    Row row;
    row.item = new QGraphicsPixmapItem(_dropdownContent);
    // Rows refuse mouse buttons so that clicks reach the container, which works out the row from
    // the position.
    row.item->setAcceptedMouseButtons(Qt::NoButton);
    row.item->setTransformationMode(Qt::SmoothTransformation);
    renderRow(row, _items[position].label);
    row.item->setPos(2, position * _height);
    _dropdownItems.append(row);
}

void CSimpleComboBox::renderRow(Row &row, const QString &label)
{
    row.label = label;
    // The row is inset by 2 on each side, matching its x position. The minimum of 1 avoids an
    // empty pixmap, which cannot be painted on.
    const int w = qMax(1, _width - 4);
    const int h = qMax(1, _height);
    QPixmap picture(w * ROW_SCALE, h * ROW_SCALE);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(ROW_SCALE, ROW_SCALE);
        p.setFont(CWidgetKit::font(_style.fontFamily, fontSizeFor(_height)));
        p.setPen(CWidgetKit::color(_style.colorText));
        const QFontMetricsF metrics(p.font());
        const qreal top = std::round((h - metrics.height()) / 2);
        // drawText expects the baseline, hence the ascent added to the top of the centred line.
        p.drawText(QPointF(CTextField::GUTTER, top + metrics.ascent()), label);
    }
    // Set only after painting, because the painter has already scaled by two. A box 100 by 24
    // gives 192 by 48 pixels, shown as 96 by 24.
    picture.setDevicePixelRatio(ROW_SCALE);
    row.item->setPixmap(picture);
}

void CSimpleComboBox::layoutRows(bool rerender)
{
    for (int i = 0; i < length(); ++i) {
        Row &row = _dropdownItems[i];
        if (rerender || row.label != _items[i].label)
            renderRow(row, _items[i].label);
        row.item->setPos(2, i * _height);
    }
}

// Places every part from the width and height. At 100 by 24 the button starts at x 76 and the list
// at y 26.
void CSimpleComboBox::layoutParts()
{
    const int H = _height;
    const int W = _width;
    _textBox->setRect(QRectF(0, 0, W, H));
    for (CTextField *field : { _textHint, _textInput }) {
        field->setPos(CTextField::GUTTER, 0);
        field->setSize(W - H - CTextField::GUTTER, H);
    }
    _dropdownButton->setPos(W - H, 0);
    _dropdownButton->setRect(QRectF(0, 0, H, H));
    _dropdownBox->setPos(0, H + 2);
    _dropdownBox->setRect(QRectF(0, 0, W, H * qMin(length(), _rowCount)));
    _dropdownContainer->setRect(QRectF(0, 0, W + 1, H * _rowCount + 1));
    _dropdownContent->setRect(QRectF());
    updateHighlight();
    // The item count, row count or height may have changed, so the old offset is clamped against
    // the new limit.
    setOffset(_offset);
}

void CSimpleComboBox::applyFont()
{
    const QFont font = CWidgetKit::font(_style.fontFamily, fontSizeFor(_height));
    _textHint->setFont(font);
    _textInput->setFont(font);
}

void CSimpleComboBox::updateButtonCursor()
{
    if (enabled())
        _dropdownButton->setCursor(Qt::PointingHandCursor);
    else
        _dropdownButton->unsetCursor();
}

void CSimpleComboBox::updateHint()
{
    _textHint->setVisible(_textInput->text().isEmpty());
}

void CSimpleComboBox::updateHighlight()
{
    // With no highlight _index is -1, which puts the rectangle one row above the content, where
    // the window clips it away.
    _highlight->setRect(QRectF(0, _index * _height, _width - 2, _height - 2));
    _highlight->setBrush(CWidgetKit::color(_style.colorSelectedItem));
}

void CSimpleComboBox::redraw()
{
    const bool bright = _hover && enabled();
    auto shade = [bright](uint rgb) {
        const QColor c = CWidgetKit::color(rgb);
        return bright ? CWidgetKit::brighten(c) : c;
    };
    // The text fields and highlight hold their own colours and must be told; the box and frame
    // read the style when they repaint.
    _textInput->setColor(shade(_style.colorText));
    _textHint->setColor(shade(_style.colorHint));
    _highlight->setBrush(CWidgetKit::color(_style.colorSelectedItem));
    _textBox->update();
    _dropdownBox->update();
}

void CSimpleComboBox::paintBox(QPainter *painter) const
{
    const bool on = enabled();
    const bool bright = _hover && on;
    auto shade = [bright](uint rgb) {
        const QColor c = CWidgetKit::color(rgb);
        return bright ? CWidgetKit::brighten(c) : c;
    };
    const qreal H = _height;
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, _width, H);
    painter->fillRect(box, shade(on ? _style.colorBackground : _style.colorBackgroundDisabled));

    // The button: c, c + 0x202020 and c again, the sum taken as one integer.
    const uint c = on ? _style.colorBorder : _style.colorBorderDisabled;
    QLinearGradient gradient(0, 0, 0, H);
    gradient.setColorAt(0, shade(c));
    // 0x4080B0 gives 0x60A0D0. A channel that overflows carries into the next, so 0x40F080 gives
    // 0x6110A0; the mask drops a carry out of the top channel.
    gradient.setColorAt(0.5, shade((c + 0x202020) & 0xFFFFFF));
    gradient.setColorAt(1, shade(c));
    const QRectF button(_width - H, 0, H, H);
    painter->fillRect(button, gradient);

    QPolygonF arrow;
    const qreal x = _width - H;
    // The arrow points up while the list is open and down while it is closed.
    if (_expanded)
        arrow << QPointF(x + H / 2, 0.35 * H) << QPointF(x + 3 * H / 4, 0.7 * H)
              << QPointF(x + H / 4, 0.7 * H);
    else
        arrow << QPointF(x + H / 4, 0.35 * H) << QPointF(x + 3 * H / 4, 0.35 * H)
              << QPointF(x + H / 2, 0.7 * H);
    painter->setPen(QPen(shade(_style.colorText), 1));
    painter->setBrush(shade(_style.colorText));
    painter->drawPolygon(arrow);

    // Drawn last so that the border lies over the edges of the background and the button.
    if (_style.thicknessBorder > 0) {
        painter->setPen(QPen(shade(c), _style.thicknessBorder, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
    }
}

void CSimpleComboBox::paintFrame(QPainter *painter) const
{
    const QRectF frame = _dropdownBox->rect();
    painter->fillRect(frame, CWidgetKit::color(_style.colorBackground));
    if (_style.thicknessBorder > 0) {
        painter->setPen(QPen(CWidgetKit::color(_style.colorBorder), _style.thicknessBorder, Qt::SolidLine,
            Qt::SquareCap, Qt::MiterJoin));
        painter->drawRect(frame);
    }
}
