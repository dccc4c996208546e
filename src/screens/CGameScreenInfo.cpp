/*
 * Builds one card of labels and values up front and refills it for each player. setPlayer() copies
 * the record into _player, sets the picture and the name, and writes the figures through
 * figureOf(); layoutFigures() then places each value after its label. The Figure number ties it
 * together: it indexes FIGURE_ROWS, _labels and _values alike.
 */
#include "CGameScreenInfo.h"

#include "CAvatarView.h"
#include "CGameEvent.h"
#include "CGamePlayer.h"
#include "CScreenPictures.h"
#include "CScreenText.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>

namespace {

namespace Layout {
    constexpr QPointF TITLE(400, 48);
    constexpr QPointF AVATAR(215, 205);
    constexpr qreal TEXT_LEFT = 300;
    constexpr qreal NAME_Y = 128;
    constexpr qreal NAME_WIDTH = 440;
    constexpr qreal ROW_Y[] = { 185, 228, 271 };
    constexpr qreal COLUMN_X[] = { TEXT_LEFT, 520 };
    constexpr qreal VALUE_GAP = 8; // a value follows its label on the same line
    constexpr QPointF OK(400, 398);
    constexpr int NAME_SIZE = 32;
    constexpr int FIGURE_SIZE = 21;
} // namespace Layout

// Names a figure's label and its cell in the grid. The position in FIGURE_ROWS is the Figure value
// itself, so the table has to keep the order of the enum, or labels and values would no longer
// match.
struct FigureRow
{
    const char *labelKey;
    int row;
    int column;
};

// Three rows: started and finished, victories and losses, scores.
constexpr FigureRow FIGURE_ROWS[CGameScreenInfo::FIGURES] = {
    { "L_LABEL_GAMES_STARTED", 0, 0 },
    { "L_LABEL_GAMES_FINISHED", 0, 1 },
    { "L_LABEL_VICTORIES", 1, 0 },
    { "L_LABEL_LOSSES", 1, 1 },
    { "L_LABEL_SCORES", 2, 0 },
};

int figureOf(const CGameUserEntity &user, int figure)
{
    switch (figure) {
    case CGameScreenInfo::STARTED:
        return user.started();
    case CGameScreenInfo::FINISHED:
        return user.finished();
    case CGameScreenInfo::VICTORIES:
        return user.victories();
    case CGameScreenInfo::LOSSES:
        return user.losses();
    // SCORES lands here, as would a number outside the enum.
    default:
        return user.scores();
    }
}

} // namespace

CGameScreenInfo::CGameScreenInfo()
{
    _title = new QGraphicsPixmapItem(this);
    _title->setPos(Layout::TITLE);
    _avatar = new CAvatarView(this);
    _avatar->setPos(Layout::AVATAR);
    _avatar->setAcceptedMouseButtons(Qt::NoButton);
    _name = CScreenText::label(this, Layout::NAME_SIZE, CScreenText::GOLD);
    CScreenText::placeLeft(_name, Layout::TEXT_LEFT, Layout::NAME_Y);
    for (int f = 0; f < FIGURES; ++f) {
        // The labels keep the language in force when the card was built.
        _labels[f] = CScreenText::label(this, Layout::FIGURE_SIZE);
        _labels[f]->setText(CGameUserEntity::getString(QString::fromLatin1(FIGURE_ROWS[f].labelKey)));
        _values[f] = CScreenText::label(this, Layout::FIGURE_SIZE, CScreenText::GOLD);
        // Zeros stand until the first setPlayer(), so the layout below has real text to place.
        _values[f]->setText(QStringLiteral("0"));
    }
    layoutFigures();
    _ok = CScreenWidgets::button(this, CGameEvent::EVENT_PLAYER_INFO, Layout::OK);
    connectButton(_ok);
}

void CGameScreenInfo::setPlayer(const CGameUserEntity *player)
{
    if (!player)
        return;
    // The user part's own text: a signed-in record's token never enters the copy.
    CGameUserEntity copy;
    // The qualified call runs this class's serialize() even where a derived record overrides it.
    copy.restore(player->CGameUserEntity::serialize());
    _player = copy;
    _avatar->setImageSrc(_player.avatar);
    _avatar->setNpc(_player.type == CGamePlayer::PLAYER_NPC);
    _name->setText(_player.canonicalName());
    // Drops whole graphemes from the end until the name fits 440 units, so an accented letter or a
    // joined emoji is never cut in half. The test for empty text ends the loop even if nothing
    // fits.
    while (!_name->text().isEmpty() && CScreenText::width(_name) > Layout::NAME_WIDTH)
        _name->setText(CScreenText::dropLastGrapheme(_name->text()));
    // Placed only now, when the text is final.
    CScreenText::placeLeft(_name, Layout::TEXT_LEFT, Layout::NAME_Y);
    for (int f = 0; f < FIGURES; ++f)
        _values[f]->setText(QString::number(figureOf(_player, f)));
    layoutFigures();
}

QString CGameScreenInfo::nameText() const
{
    return _name->text();
}

QString CGameScreenInfo::labelText(Figure figure) const
{
    return _labels.at(figure)->text();
}

QString CGameScreenInfo::valueText(Figure figure) const
{
    return _values.at(figure)->text();
}

void CGameScreenInfo::layoutFigures()
{
    for (int f = 0; f < FIGURES; ++f) {
        const qreal x = Layout::COLUMN_X[FIGURE_ROWS[f].column];
        const qreal y = Layout::ROW_Y[FIGURE_ROWS[f].row];
        CScreenText::placeLeft(_labels[f], x, y);
        // The value's place depends on the measured label, so label texts must be set before this
        // runs. A label 110 units wide in the first column puts its value at 300 + 110 + 8 = 418.
        CScreenText::placeLeft(_values[f], x + CScreenText::width(_labels[f]) + Layout::VALUE_GAP, y);
    }
}

void CGameScreenInfo::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    CScreenPictures::setCentred(_title, CScreenPictures::localized(QStringLiteral("RImageTitleInfo")));
    CScreenPictures::setButton(
        _ok, QStringLiteral("RImageButtonOk"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
}

void CGameScreenInfo::releasePictures()
{
    _title->setPixmap(QPixmap());
    CScreenPictures::clearButton(_ok);
}
