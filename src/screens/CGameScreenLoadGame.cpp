/*
 * Pages through a held list of saved games. setSavingGames() keeps the entries and passes their
 * ids to the pager in the same order, so the pager's index picks the matching entry in _list.
 * draw() is the one place that turns this state into what is seen, and it runs after construction,
 * on a new list and on each page turn.
 */
#include "CGameScreenLoadGame.h"

#include "CGameEvent.h"
#include "CGamePreview.h"
#include "CGameUserEntity.h"
#include "CScreenPictures.h"
#include "CScreenText.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QRegularExpression>

namespace {

namespace Layout {
    constexpr QPointF PREVIEW(400, 160);
    constexpr QPointF NO_SAVED_GAMES(400, 160);
    constexpr qreal LINE_Y = 318; // Previous, the date, the counter and Next, left to right
    constexpr QPointF PREV(205, LINE_Y);
    constexpr qreal DATE_LEFT = 245;
    constexpr qreal COUNTER_RIGHT = 555;
    constexpr QPointF NEXT(595, LINE_Y);
    constexpr QPointF MAIN_MENU(140, 400);
    constexpr QPointF PLAY(660, 400);
    constexpr int TEXT_SIZE = 22;
} // namespace Layout

// Replaces every occurrence of the name, in upper or lower case. Escaping is needed because the
// braces of {DATETIME} have a meaning of their own in a regular expression.
QString replacePlaceholder(QString text, const QString &name, const QString &value)
{
    return text.replace(
        QRegularExpression(QRegularExpression::escape(name), QRegularExpression::CaseInsensitiveOption),
        value);
}

} // namespace

CGameScreenLoadGame::CGameScreenLoadGame()
{
    _noSavedGames = new QGraphicsPixmapItem(this);
    _noSavedGames->setPos(Layout::NO_SAVED_GAMES);
    _preview = new CGamePreview(this);
    _preview->setPos(Layout::PREVIEW);
    _date = CScreenText::label(this, Layout::TEXT_SIZE);
    addPager(CScreenText::label(this, Layout::TEXT_SIZE, CScreenText::GOLD), Layout::PREV, Layout::NEXT);
    _mainMenu = CScreenWidgets::button(this, CGameEvent::EVENT_MAIN_MENU, Layout::MAIN_MENU);
    _play = CScreenWidgets::button(this, CGameEvent::EVENT_START_GAME, Layout::PLAY);
    for (CSimpleButton *button : { _mainMenu, _play })
        connectButton(button);
    // No list has arrived yet, so this shows the "no saved games" picture and disables Play.
    draw();
}

void CGameScreenLoadGame::setSavingGames(const QList<CSavingGameEntry> &list)
{
    _list = list;
    QList<int> ids;
    for (const CSavingGameEntry &entry : _list)
        ids.append(entry.game.gameID());
    // Must come before draw(), or the old index would be used on the new list.
    _pager.setIDs(ids);
    draw();
}

QString CGameScreenLoadGame::formatSaveTime(const QDateTime &time)
{
    // 5 March 2024, 9:07 in the morning local time, gives "05/03/2024 - 09:07"; an invalid time
    // gives an empty string.
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy - HH:mm"));
}

QString CGameScreenLoadGame::dateText() const
{
    // Hidden text may be left over from an earlier list, so it is not reported. The result is also
    // empty while the screen itself is hidden.
    return _date->isVisible() ? _date->text() : QString();
}

bool CGameScreenLoadGame::showsNoSavedGames() const
{
    return _noSavedGames->isVisible();
}

void CGameScreenLoadGame::draw()
{
    const bool shown = !_pager.isEmpty();
    _preview->setVisible(shown);
    _counter->setVisible(shown);
    _date->setVisible(shown);
    _noSavedGames->setVisible(!shown);
    // Play stays in sight without a game but cannot be pressed, so no start is asked for with id
    // 0.
    _play->setEnabled(shown);
    _prev->setVisible(_pager.hasPrev());
    _next->setVisible(_pager.hasNext());
    // An empty list has no entry to read, so nothing below may run.
    if (!shown)
        return;
    const CSavingGameEntry &entry = _list.at(_pager.index());
    _preview->setGame(&entry.game);
    _counter->setText(_pager.counterText());
    // The counter is placed after its text is set, because its left edge moves with the width: 40
    // units of text ending at 555 start at 515.
    CScreenText::placeRight(_counter, Layout::COUNTER_RIGHT, Layout::LINE_Y);
    _date->setText(replacePlaceholder(CGameUserEntity::getString(QStringLiteral("L_DATE_GAME_SAVED")),
        QStringLiteral("{DATETIME}"), formatSaveTime(entry.time_saved)));
    CScreenText::placeLeft(_date, Layout::DATE_LEFT, Layout::LINE_Y);
}

void CGameScreenLoadGame::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    CScreenPictures::setPageButtons(_prev, _next);
    CScreenPictures::setCentred(
        _noSavedGames, CScreenPictures::localized(QStringLiteral("RImageMessageNoSavedGame")));
    CScreenPictures::setButton(
        _mainMenu, QStringLiteral("RImageButtonMainMenu"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    CScreenPictures::setButton(
        _play, QStringLiteral("RImageButtonPlay"), true, CScreenPictures::LOOKS_WITH_DISABLED);
}

// Drops the pictures only; the list, the pager's position and the texts stay for the next showing.
void CGameScreenLoadGame::releasePictures()
{
    _noSavedGames->setPixmap(QPixmap());
    for (CSimpleButton *button : { _next, _prev, _mainMenu, _play })
        CScreenPictures::clearButton(button);
}
