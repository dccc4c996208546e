/*
 * Shows one game of a held list, with its creator and invited players in four slots. setGames()
 * stores the list and gives the pager the ids in the same order, so the pager's index is also an
 * index into _games. draw() rebuilds _invited from the shown game and sets every slot from it;
 * slotPressed() later reads that same list to find who was pressed. Presses on the box and the
 * slots leave as event IDs, while the box's tick is set from the player list.
 */
#include "CGameScreenJoinGame.h"

#include "CAvatarView.h"
#include "CGameEvent.h"
#include "CGamePlayer.h"
#include "CResourceNames.h"
#include "CScreenPictures.h"
#include "CScreenText.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CWidgetKit.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>

namespace {

namespace Layout {
    constexpr QPointF PROMPT(400, 44); // below the top menu's pull tab and the frame's top rule
    constexpr QPointF NO_GAMES(400, 200);
    constexpr qreal SLOT_Y = 188;
    constexpr qreal SLOT_X[] = { 205, 335, 465, 595 };
    constexpr qreal SLOT_SCALE = 0.5; // half-size avatars over half-size vacancies
    // The label's middle falls at 188 - 44 = 144.
    constexpr qreal CREATOR_LABEL_DY = -44; // from a slot's centre to the middle of the label
    constexpr qreal NAME_TOP_DY = 31; // from a slot's centre to the top of its name
    // Slots stand 130 units apart, so neighbouring names keep a gap of 8.
    constexpr qreal NAME_WIDTH = 122;
    constexpr QPointF MESSAGE(430, 312);
    constexpr QPointF JOIN(190, 312);
    constexpr QPointF COUNTER(400, 362);
    constexpr QPointF PREV(70, SLOT_Y);
    constexpr QPointF NEXT(730, SLOT_Y);
    constexpr QPointF MAIN_MENU(140, 412);
    constexpr int LABEL_SIZE = 18;
    constexpr int NAME_SIZE = 17;
    constexpr int COUNTER_SIZE = 22;
} // namespace Layout

} // namespace

CGameScreenJoinGame::CGameScreenJoinGame()
{
    _prompt = new QGraphicsPixmapItem(this);
    _prompt->setPos(Layout::PROMPT);
    _noGames = new QGraphicsPixmapItem(this);
    _noGames->setPos(Layout::NO_GAMES);

    for (int i = 0; i < SLOTS; ++i) {
        Slot &slot = _slots[i];
        const QPointF centre(Layout::SLOT_X[i], Layout::SLOT_Y);
        slot.build(this, i, centre, Layout::SLOT_SCALE);
        // The index is captured by value, as the loop variable is gone by the time a press
        // arrives.
        connect(slot.avatar, &CAvatarView::pressed, this, [this, i] { slotPressed(i); });
        // Names wrap onto further lines below their slot, centred; plain text only.
        slot.name = new QGraphicsTextItem(this);
        slot.name->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, Layout::NAME_SIZE));
        slot.name->setDefaultTextColor(CScreenText::INK);
        slot.name->setTextWidth(Layout::NAME_WIDTH);
        // A document's margin counts towards the text width; without it the name has the full 122
        // units and starts exactly at its top edge.
        slot.name->document()->setDocumentMargin(0);
        slot.name->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        slot.name->setAcceptedMouseButtons(Qt::NoButton);
        slot.name->setPos(centre.x() - Layout::NAME_WIDTH / 2, centre.y() + Layout::NAME_TOP_DY);
        applyTextBlur(slot.name);
    }

    _creatorLabel = CScreenText::label(this, Layout::LABEL_SIZE, CScreenText::GOLD);
    _creatorLabel->setText(CGameUserEntity::getString(QStringLiteral("L_GAME_CREATOR")));

    _message = new QGraphicsPixmapItem(this);
    _message->setPos(Layout::MESSAGE);
    _join = CScreenWidgets::checkBox(this, CGameEvent::EVENT_SELECT_JOIN_GAME, Layout::JOIN);
    // Only the button-down report counts as a request; a change under another event ID is passed
    // over.
    connect(_join, &CSimpleCheckBox::changed, this, [this] {
        // The box keeps its state: it follows the server's answer, which a later list brings.
        if (_join->eventID() != CSimpleToggle::EVENT_BUTTON_DOWN)
            return;
        playClick();
        setEventID(CGameEvent::EVENT_SELECT_JOIN_GAME);
    });

    addPager(CScreenText::label(this, Layout::COUNTER_SIZE), Layout::PREV, Layout::NEXT);
    _mainMenu = CScreenWidgets::button(this, CGameEvent::EVENT_MAIN_MENU, Layout::MAIN_MENU);
    connectButton(_mainMenu);

    // With no list yet this puts the screen into its "no games" state.
    draw();
}

void CGameScreenJoinGame::setGames(const QList<CGameModel> &games, int userID)
{
    _userID = userID;
    _games = games;
    QList<int> ids;
    for (const CGameModel &game : _games)
        ids.append(game.gameID());
    // The pager must know the new ids before draw(), which uses its index to reach into _games.
    _pager.setIDs(ids);
    draw();
}

bool CGameScreenJoinGame::checkedJoinGame() const
{
    return _join->checked();
}

bool CGameScreenJoinGame::showsGame() const
{
    return !_noGames->isVisible();
}

// Empty for a vacant slot, and also while the whole screen is hidden, since a child of a hidden
// item is not visible. The slot must be 0 to 3.
QString CGameScreenJoinGame::slotName(int slot) const
{
    const QGraphicsTextItem *name = _slots.at(slot).name;
    return name->isVisible() ? name->toPlainText() : QString();
}

QPointF CGameScreenJoinGame::creatorLabelCentre() const
{
    return _creatorLabel->pos() + _creatorLabel->boundingRect().center();
}

// The pointer leads into _games and holds only until the next setGames().
const CGameModel *CGameScreenJoinGame::shownGame() const
{
    return _pager.isEmpty() ? nullptr : &_games.at(_pager.index());
}

// Goes through the players once to collect who gets a slot, then sets the general visibility, and
// only then the slots, the counter and the page buttons, which refine it.
void CGameScreenJoinGame::draw()
{
    _invited.clear();
    bool viewerSeated = false;
    int creatorSlot = -1;
    const CGameModel *game = shownGame();
    if (game) {
        for (const CGamePlayerPtr &player : game->players()) {
            if (!player)
                continue;
            // Tested before the status filter, so the viewer counts as seated with any status,
            // even one that gets no slot.
            viewerSeated = viewerSeated || player->id == _userID;
            const int status = player->status();
            // Taken before the append, so the size is the index the creator is about to get: after
            // two invited players it is 2. Only the first owner counts.
            if (status == CGamePlayer::STATUS_OWNER && creatorSlot < 0)
                creatorSlot = int(_invited.size());
            if (status == CGamePlayer::STATUS_OWNER || status == CGamePlayer::STATUS_INVITED)
                _invited.append(player);
        }
    }
    // A game without an owner among its players is treated like an empty list.
    const bool shown = creatorSlot >= 0;
    setGameShown(shown);
    if (!shown)
        return;

    // qMin keeps the index inside SLOT_X when the creator comes fifth or later; the next statement
    // then hides the label, as no slot shows the creator.
    CScreenText::placeCentred(_creatorLabel, Layout::SLOT_X[qMin(creatorSlot, SLOTS - 1)],
        Layout::SLOT_Y + Layout::CREATOR_LABEL_DY);
    _creatorLabel->setVisible(creatorSlot < SLOTS);
    for (int i = 0; i < SLOTS; ++i) {
        Slot &slot = _slots[i];
        // Players beyond the fourth stay in _invited but have no slot.
        const bool filled = i < _invited.size();
        slot.avatar->setVisible(filled);
        slot.name->setVisible(filled);
        if (!filled) {
            slot.name->setPlainText(QString());
            continue;
        }
        const CGamePlayer &player = *_invited.at(i);
        slot.showPlayer(player);
        slot.name->setPlainText(player.canonicalName());
    }
    _counter->setText(_pager.counterText());
    CScreenText::placeCentred(_counter, Layout::COUNTER.x(), Layout::COUNTER.y());
    _join->setChecked(viewerSeated);
    // setGameShown(true) has just made both page buttons visible, so these two lines must follow
    // it.
    _prev->setVisible(_pager.hasPrev());
    _next->setVisible(_pager.hasNext());
}

// Switches between the "no games" picture and the items of a game. Names are hidden in both cases;
// draw() brings back those of filled slots.
void CGameScreenJoinGame::setGameShown(bool shown)
{
    _noGames->setVisible(!shown);
    for (QGraphicsItem *item :
        std::initializer_list<QGraphicsItem *>{ _message, _counter, _creatorLabel, _join, _prev, _next })
        item->setVisible(shown);
    for (Slot &slot : _slots) {
        slot.setShown(shown);
        slot.name->setVisible(false);
    }
}

// Reports the player in the slot, and does nothing for a vacant one. The player is looked up again
// by id in the shown game, and a failed lookup ends the press without a sound or an event.
void CGameScreenJoinGame::slotPressed(int slot)
{
    const CGameModel *game = shownGame();
    if (!game || slot >= _invited.size() || !_slots.at(slot).avatar->isVisible())
        return;
    const CGamePlayerPtr player = game->getPlayerByID(_invited.at(slot)->id);
    if (!player)
        return;
    // Stored before the event is set, so whoever handles the event finds this player in
    // selectedPlayer().
    _selectedPlayer = player->entity();
    playClick();
    setEventID(CGameEvent::EVENT_PLAYER_INFO);
}

void CGameScreenJoinGame::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    const QImage vacancy = CScreenPictures::image(QStringLiteral("RImageVacancy"));
    for (Slot &slot : _slots)
        CScreenPictures::setCentred(slot.vacancy, vacancy);
    CScreenPictures::setPageButtons(_prev, _next);
    CScreenPictures::setToggle(_join, QStringLiteral("RImageCheckBox"));
    CScreenPictures::setButton(
        _mainMenu, QStringLiteral("RImageButtonMainMenu"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    CScreenPictures::setCentred(_prompt, CScreenPictures::localized(QStringLiteral("RImagePromptJoinGame")));
    CScreenPictures::setCentred(
        _noGames, CScreenPictures::localized(QStringLiteral("RImageNoAvailableGames")));
    CScreenPictures::setCentred(
        _message, CScreenPictures::localized(QStringLiteral("RImageMessageJoinGame")));
    // Runs last, so visibility is settled from the current list once the pictures are in place.
    draw();
}

void CGameScreenJoinGame::releasePictures()
{
    for (QGraphicsPixmapItem *item : { _prompt, _noGames, _message })
        item->setPixmap(QPixmap());
    for (Slot &slot : _slots)
        CScreenPictures::clear(slot.vacancy);
    for (CSimpleButton *button : { _next, _prev, _mainMenu })
        CScreenPictures::clearButton(button);
    CScreenPictures::clearToggle(_join);
}
