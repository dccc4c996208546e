/*
 * Shows who won and who lost, from the status each player has in the game. setGame() collects the
 * two name lists, looks up a layout for that pair of counts and places the title, headings and
 * names by it. The picture items are made once in the constructor and reused by each call.
 */
#include "CDialogGameOver.h"

#include "CGameModel.h"
#include "CTableText.h"

#include <QGraphicsPixmapItem>

#include <optional>

namespace {
const QString BACKGROUND = QStringLiteral("RImageDialogGameOverBg");
const QString TITLE = QStringLiteral("RImageMessageGameOver");
constexpr qreal OK_Y = 115;

// Heights of the vertical centres, below (positive) or above the dialog's centre, by the
// number of winners and losers.
struct Layout
{
    int winners;
    int losers;
    qreal title;
    qreal winnersHeading;
    qreal losersHeading;
    qreal firstWinner;
    qreal winnerStep;
    qreal firstLoser;
    qreal loserStep;
};
// The rows cover two to four players with at least one on each side, and a step of 0 goes with a
// single name. For two winners and two losers the winners' names are at -48 and -23, the losers'
// at 42 and 67.
constexpr Layout LAYOUTS[] = {
    { 1, 1, -100, -55, 10, -28, 0, 37, 0 },
    { 1, 2, -110, -75, -10, -48, 0, 17, 30 },
    { 1, 3, -110, -75, -10, -48, 0, 17, 25 },
    { 2, 1, -105, -70, 25, -43, 30, 52, 0 },
    { 2, 2, -110, -75, 15, -48, 25, 42, 25 },
    { 3, 1, -110, -75, 40, -48, 25, 67, 0 },
};

// Both counts must match a row exactly; a pair outside the table, such as no winners and four
// losers, gives no layout.
std::optional<Layout> layoutFor(int winners, int losers)
{
    for (const Layout &layout : LAYOUTS)
        if (layout.winners == winners && layout.losers == losers)
            return layout;
    return std::nullopt;
}
} // namespace

CDialogGameOver::CDialogGameOver(QGraphicsItem *parent)
    : CTableDialog(BACKGROUND, OK_Y, parent)
{
    _title = addCentredPicture();
    setCentredPicture(_title, picture(localized(TITLE)), 0);
    _winnersHeading = addCentredPicture();
    _losersHeading = addCentredPicture();
}

void CDialogGameOver::setGame(const CGameModel &game, int)
{
    const QStringList winners = namesWithStatus(game, CGamePlayer::STATUS_WIN);
    const QStringList losers = namesWithStatus(game, CGamePlayer::STATUS_LOSE);
    const std::optional<Layout> layout = layoutFor(int(winners.size()), int(losers.size()));
    // Without a layout the title goes back to the centre, and the headings and names are given
    // empty content, so that a previous result is not left under it.
    if (!layout) {
        moveCentredPicture(_title, 0);
        setCentredPicture(_winnersHeading, QImage(), 0);
        setCentredPicture(_losersHeading, QImage(), 0);
        setNameLines(_winners, {}, 0, 0);
        setNameLines(_losers, {}, 0, 0);
        return;
    }
    moveCentredPicture(_title, layout->title);
    // The row was matched on the list sizes, so its counts choose between the singular and plural
    // pictures correctly.
    setHeading(_winnersHeading, layout->winners, QStringLiteral("RImageMessageWinner"),
        QStringLiteral("RImageMessageWinners"), layout->winnersHeading);
    setHeading(_losersHeading, layout->losers, QStringLiteral("RImageMessageLoser"),
        QStringLiteral("RImageMessageLosers"), layout->losersHeading);
    setNameLines(_winners, winners, layout->firstWinner, layout->winnerStep);
    setNameLines(_losers, losers, layout->firstLoser, layout->loserStep);
}
