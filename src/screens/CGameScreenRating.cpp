/*
 * Shows four ranked players, each row made of a number, a fitted name, a strip of dots and a
 * right-aligned score under an invisible hit area. setPlayers sends each row through fillRow,
 * which sets the score first, because the score's width decides how much room is left for the name
 * and the dots. A press goes from a hit area to rowPressed, which stores the row's player before
 * it sets the event, so the selection is ready when the event is read. Presses on an empty row,
 * elsewhere on the screen or on the button drop the selection.
 */
#include "CGameScreenRating.h"

#include "CArea.h"
#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenText.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CStringUtils.h"
#include "CWidgetKit.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPen>

namespace {

namespace Layout {
    constexpr QPointF TITLE(400, 45);
    constexpr qreal FIRST_ROW_Y = 135;
    constexpr qreal ROW_SPACING = 60;
    constexpr qreal TEXT_LEFT = 225;
    constexpr qreal TEXT_WIDTH = 380;
    constexpr qreal NUMBER_RIGHT = 215;
    constexpr qreal SCORE_RIGHT = 595;
    constexpr qreal HIT_LEFT = 195;
    constexpr qreal HIT_WIDTH = 410;
    // Half of ROW_SPACING, so the hit areas touch without overlapping: row 0 covers y 105 to 165
    // and row 1 covers 165 to 225.
    constexpr qreal HIT_HALF_HEIGHT = 30;
    constexpr qreal NAME_GAP = 20; // the name's width plus this must fit beside the score
    constexpr qreal LEADER_GAP = 10; // the dots begin this far after the name
    constexpr qreal LEADER_SPAN = 360; // the text area less both gaps
    constexpr int FONT_SIZE = 26;
    constexpr QPointF MAIN_MENU(400, 410);
} // namespace Layout

// The vertical centre of a row counted from 0, so row 3 lies at 135 + 60 * 3 = 315.
qreal rowY(int row)
{
    return Layout::FIRST_ROW_Y + Layout::ROW_SPACING * row;
}

} // namespace

// A row's hit area: it takes presses across the number and the text area, and shows the
// hand over a row that holds a player.
class CGameScreenRating::HitArea : public QGraphicsRectItem
{
public:
    HitArea(CGameScreenRating *screen, int row, const QRectF &rect)
        : QGraphicsRectItem(rect, screen)
        , _screen(screen)
        , _row(row)
    {
        setPen(Qt::NoPen);
        setBrush(Qt::NoBrush);
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    // Half-open, as every area of the display: the right and bottom edges belong to the
    // next row or to nothing.
    bool contains(const QPointF &point) const override { return CArea::contains(rect(), point); }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(rect());
        return path;
    }
    void setFilled(bool filled)
    {
        if (filled)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The base handler is not called: it would ignore the press and let it travel on to the
        // items beneath, although the row has already dealt with it.
        event->accept();
        _screen->rowPressed(_row);
    }

private:
    CGameScreenRating *_screen;
    int _row;
};

// 29 dots with 28 blanks between them, 57 characters. It is built during static initialisation, so
// static objects of other source files must not rely on it.
const QString CGameScreenRating::NAME_DEFAULT = [] {
    QStringList dots;
    for (int i = 0; i < 29; ++i)
        dots << QStringLiteral(".");
    return dots.join(QLatin1Char(' '));
}();

CGameScreenRating::CGameScreenRating()
{
    // Presses that fall on no row still reach the screen: they clear the selected player.
    CScreenWidgets::pressCatcher(this, [this] { pressedElsewhere(); });

    _title = new QGraphicsPixmapItem(this);
    _title->setPos(Layout::TITLE);

    for (int k = 0; k < ROWS; ++k) {
        Row &row = _rows[k];
        const qreal y = rowY(k);
        row.number = CScreenText::label(this, Layout::FONT_SIZE, CScreenText::GOLD);
        row.number->setText(QStringLiteral("%1.").arg(k + 1));
        CScreenText::placeRight(row.number, Layout::NUMBER_RIGHT, y);

        // The dots are one fixed text inside a clipping rectangle; a row shows more or fewer of
        // them by changing the rectangle, not the text.
        row.leaderWindow = new QGraphicsRectItem(this);
        row.leaderWindow->setPen(Qt::NoPen);
        row.leaderWindow->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        row.leaderWindow->setAcceptedMouseButtons(Qt::NoButton);
        row.leader = CScreenText::label(row.leaderWindow, Layout::FONT_SIZE, CScreenText::INK);
        row.leader->setText(NAME_DEFAULT);
        row.leader->setOpacity(0.6);
        // Placed only once. The window item itself never moves, only its rect changes, so the dots
        // keep their screen position and line up from row to row whatever the length of the names.
        CScreenText::placeLeft(row.leader, Layout::TEXT_LEFT, y);

        row.name = CScreenText::label(this, Layout::FONT_SIZE);
        row.score = CScreenText::label(this, Layout::FONT_SIZE, CScreenText::GOLD);

        const QRectF hit(
            Layout::HIT_LEFT, y - Layout::HIT_HALF_HEIGHT, Layout::HIT_WIDTH, 2 * Layout::HIT_HALF_HEIGHT);
        // Created after the row's texts, because later siblings stack above earlier ones and the
        // hit area has to get the press first.
        row.hit = new HitArea(this, k, hit);
        fillRow(row, nullptr);
    }

    _mainMenu = CScreenWidgets::button(this, CGameEvent::EVENT_MAIN_MENU, Layout::MAIN_MENU);
    connectButton(_mainMenu);
}

CGameScreenRating::~CGameScreenRating() = default;

void CGameScreenRating::setPlayers(const QList<CGameUserEntity> &players)
{
    // Every row is filled again, so rows beyond a shorter list lose their old player. The selected
    // player is a separate copy and stays as it was.
    for (int k = 0; k < ROWS; ++k)
        fillRow(_rows[k], k < players.size() ? &players.at(k) : nullptr);
}

QString CGameScreenRating::rowName(int row) const
{
    // The name as fitted, so a long one comes back cut. A row outside 0 to 3 makes at() throw.
    return _rows.at(row).name->text();
}

QString CGameScreenRating::rowScore(int row) const
{
    return _rows.at(row).score->text();
}

QRectF CGameScreenRating::rowLeader(int row) const
{
    return _rows.at(row).leaderWindow->rect();
}

void CGameScreenRating::fillRow(Row &row, const CGameUserEntity *player)
{
    // The index comes from the row's address, so the argument must be an element of _rows and not
    // a copy of one.
    const int k = int(&row - _rows.data());
    const qreal y = rowY(k);
    row.player.reset();
    QString name;
    QString score;
    if (player) {
        // The score and name shown are read from the stored copy, so the row displays the same
        // player that a later press hands out.
        CGameUserEntity copy;
        copy.restore(player->serialize());
        row.player = copy;
        score = QString::number(copy.scores());
        name = CStringUtils::toLocalText(copy.canonicalName(), CGameUserEntity::langID());
    }
    row.score->setText(score);
    CScreenText::placeRight(row.score, Layout::SCORE_RIGHT, y);
    const qreal scoreWidth = CScreenText::width(row.score);

    row.name->setText(name);
    // With a score 50 wide the name may take 380 - 50 - 20 = 310 units. The check for empty text
    // ends the loop when the score leaves no room at all.
    while (!row.name->text().isEmpty()
        && CScreenText::width(row.name) + Layout::NAME_GAP > Layout::TEXT_WIDTH - scoreWidth)
        row.name->setText(CScreenText::dropLastGrapheme(row.name->text()));
    CScreenText::placeLeft(row.name, Layout::TEXT_LEFT, y);

    // For an empty row this stays the whole text area, so the dots run across its full width.
    QRectF window(
        Layout::TEXT_LEFT, y - Layout::HIT_HALF_HEIGHT, Layout::TEXT_WIDTH, 2 * Layout::HIT_HALF_HEIGHT);
    if (player) {
        const qreal nameWidth = CScreenText::width(row.name);
        // setLeft keeps the right edge and so changes the width, which is why setWidth has to
        // follow. For a name 100 wide and a score 50 wide the window starts at 335 and is 210
        // wide, ending at 545, exactly where the score begins (595 - 50).
        window.setLeft(Layout::TEXT_LEFT + Layout::LEADER_GAP + nameWidth);
        window.setWidth(qMax<qreal>(0, Layout::LEADER_SPAN - nameWidth - scoreWidth));
    }
    row.leaderWindow->setRect(window);
    row.hit->setFilled(player != nullptr);
}

void CGameScreenRating::rowPressed(int row)
{
    if (!_rows.at(row).player) {
        pressedElsewhere();
        return;
    }
    // Copied before the event is set, since the event's receiver asks selectedPlayer() for the
    // player.
    _selectedPlayer = _rows.at(row).player;
    playClick();
    setEventID(CGameEvent::EVENT_PLAYER_INFO);
}

void CGameScreenRating::pressedElsewhere()
{
    _selectedPlayer.reset();
}

void CGameScreenRating::buttonPressed(CSimpleButton *button)
{
    // Leaving by the button also drops the selection, so no player from an earlier press is left
    // behind.
    pressedElsewhere();
    reportButton(button);
}

void CGameScreenRating::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    CScreenPictures::setCentred(_title, CScreenPictures::localized(QStringLiteral("RImageTitleRating")));
    CScreenPictures::setButton(
        _mainMenu, QStringLiteral("RImageButtonMainMenu"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
}

void CGameScreenRating::releasePictures()
{
    _title->setPixmap(QPixmap());
    CScreenPictures::clearButton(_mainMenu);
}
