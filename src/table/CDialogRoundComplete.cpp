/*
 * Fills a grid of up to four players with name, total score and change of score. The constructor
 * builds the texts for all four places and hides them; setGame() then sets, places and shows those
 * of the players present and hides the rest, so one dialog can serve games with different numbers
 * of players.
 */
#include "CDialogRoundComplete.h"

#include "CGameModel.h"
#include "CResourceNames.h"
#include "CStringUtils.h"
#include "CTableText.h"
#include "CWidgetKit.h"
#include "LANG.h"

namespace {
const QString BACKGROUND = QStringLiteral("RImageDialogRoundCompleteBg");
constexpr qreal OK_Y = 90;

// The grid: two columns either side of the centre, two rows 85 apart; one row alone sits
// 20 lower, nearer the middle.
constexpr qreal COLUMN_X = 90;
// Columns 170 wide with centres at -90 and 90 leave a gap of 10 between them.
constexpr qreal COLUMN_WIDTH = 170;
constexpr qreal NAME_Y = -75;
constexpr qreal SCORE_Y = -35;
constexpr qreal ROW_STEP = 85;
constexpr qreal SINGLE_ROW_DROP = 20;
constexpr qreal CHANGE_GAP = 10;
constexpr qreal CHANGE_RISE = 5;

constexpr int NAME_SIZE = 21;
constexpr int SCORE_SIZE = 34;
constexpr int CHANGE_SIZE = 17;
constexpr uint SCORE_GLOW = 0x1A0F00;
} // namespace

CDialogRoundComplete::CDialogRoundComplete(QGraphicsItem *parent)
    : CTableDialog(BACKGROUND, OK_Y, parent)
{
    for (Entry &entry : _entries) {
        entry.name = nameText(this, NAME_SIZE);
        entry.name->setMaxWidth(COLUMN_WIDTH);
        entry.score = nameText(this, SCORE_SIZE);
        entry.score->setGlow(CWidgetKit::color(SCORE_GLOW), 2.5);
        entry.score->setShadow(true);
        entry.change = nameText(this, CHANGE_SIZE);
        for (CTableText *text : { entry.name, entry.score, entry.change })
            text->hide();
    }
}

QString CDialogRoundComplete::changeText(int delta)
{
    // A negative number brings its own minus sign, so only zero and above need a sign added.
    return QStringLiteral("( %1%2 )").arg(delta >= 0 ? QStringLiteral("+") : QString()).arg(delta);
}

void CDialogRoundComplete::setGame(const CGameModel &game)
{
    const int shown = std::min<int>(game.countPlayers(), MAX_ENTRIES);
    const qreal drop = shown <= 2 ? SINGLE_ROW_DROP : 0;
    for (int i = 0; i < MAX_ENTRIES; ++i) {
        Entry &entry = _entries[i];
        // An earlier call may have shown more players, so places not needed now are hidden again.
        if (i >= shown) {
            for (CTableText *text : { entry.name, entry.score, entry.change })
                text->hide();
            continue;
        }
        const CGamePlayer &player = *game.players()[i];
        const qreal columnX = (i % 2 == 0 ? -COLUMN_X : COLUMN_X);
        // Even indexes go left and odd ones right, two to a row. With four players, index 3 has
        // its name centred at height 85 - 75 = 10 and its score at 50; with two, the drop puts
        // both names at -55.
        const qreal rowY = (i / 2) * ROW_STEP + drop;

        entry.name->setText(CStringUtils::toLocalText(player.canonicalName(), LANG::textLanguage()));
        // A name too long to be centred in its column starts at the column's left edge.
        const qreal nameLeft = entry.name->naturalWidth() <= COLUMN_WIDTH
            ? columnX - entry.name->naturalWidth() / 2
            : columnX - COLUMN_WIDTH / 2;
        // In the left column a name 120 wide starts at -90 - 60 = -150, and one 200 wide at -90 -
        // 85 = -175.
        entry.name->setPos(nameLeft, rowY + NAME_Y - entry.name->textHeight() / 2);

        entry.score->setColor(CWidgetKit::color(CGameModel::scoreColor(player.score())));
        entry.score->setText(QString::number(player.score()));
        entry.score->centreAt(QPointF(columnX, rowY + SCORE_Y));

        entry.change->setText(changeText(player.score() - player.prevScore()));
        // The change stands to the right of the score, so the score's text and position must be
        // set first; the rise puts its centre 5 above the score's.
        entry.change->setPos(entry.score->x() + entry.score->textWidth() + CHANGE_GAP,
            rowY + SCORE_Y - CHANGE_RISE - entry.change->textHeight() / 2);

        for (CTableText *text : { entry.name, entry.score, entry.change })
            text->show();
    }
}
