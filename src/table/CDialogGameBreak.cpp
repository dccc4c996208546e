/*
 * Lists the players whose status is STATUS_LEFT under a title and a heading. The constructor makes
 * the title and heading items once; each setGame() call then picks a layout by the number of
 * leavers and reuses those items.
 */
#include "CDialogGameBreak.h"

#include "CGameModel.h"
#include "CTableText.h"

#include <QGraphicsPixmapItem>

namespace {
const QString BACKGROUND = QStringLiteral("RImageDialogGameOverBg");
const QString TITLE = QStringLiteral("RImageMessageGameBreak");
constexpr qreal OK_Y = 105;

// Heights of the vertical centres by the number of players who left (1 to 4).
struct Layout
{
    qreal title;
    qreal heading;
    qreal firstName;
    qreal step;
};
// Row n - 1 serves n leavers. With three, the first name is at -13 and the step of 30 puts the
// others at 17 and 47.
constexpr Layout LAYOUTS[] = {
    { -65, -15, 22, 0 },
    { -70, -25, 7, 30 },
    { -85, -45, -13, 30 },
    { -90, -50, -18, 25 },
};
} // namespace

CDialogGameBreak::CDialogGameBreak(QGraphicsItem *parent)
    : CTableDialog(BACKGROUND, OK_Y, parent)
{
    _title = addCentredPicture();
    setCentredPicture(_title, picture(localized(TITLE)), 0);
    _heading = addCentredPicture();
}

void CDialogGameBreak::setGame(const CGameModel &game)
{
    const QStringList leavers = namesWithStatus(game, CGamePlayer::STATUS_LEFT);
    const int count = int(leavers.size());
    // With no leavers, or more than there are rows, only the title is laid out, at the centre; the
    // heading gets a null picture and the names an empty list in place of an earlier game's.
    if (count < 1 || count > int(std::size(LAYOUTS))) {
        moveCentredPicture(_title, 0);
        setCentredPicture(_heading, QImage(), 0);
        setNameLines(_names, {}, 0, 0);
        return;
    }
    const Layout &layout = LAYOUTS[count - 1];
    moveCentredPicture(_title, layout.title);
    setHeading(_heading, count, QStringLiteral("RImageMessageLeftPlayer"),
        QStringLiteral("RImageMessageLeftPlayers"), layout.heading);
    setNameLines(_names, leavers, layout.firstName, layout.step);
}
