/*
 * Keeps the candidates and the invited players of the last game as two lists of copies and draws
 * one candidate at a time, chosen by the pager, above three team slots. setGame rebuilds both
 * lists and gives the sorted ids to the pager; page turns and presses on team pictures move the
 * pager, and all of these paths end in draw. An invite press changes neither list: it only raises
 * an event, and the box follows the status in a later game. The wheel and the drawing code share
 * the scroll offset, and _resetScroll tells the next drawn candidate to start at its first line.
 */
#include "CGameScreenRecruit.h"

#include "CAvatarView.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CPaintedItem.h"
#include "CResourceNames.h"
#include "CScreenPictures.h"
#include "CScreenText.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CStringUtils.h"
#include "CWidgetKit.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>

#include <algorithm>

namespace {

namespace Layout {
    constexpr QPointF PROMPT(400, 44); // below the top menu's pull tab and the frame's top rule
    constexpr QPointF NO_CANDIDATES(400, 150);
    constexpr QPointF AVATAR(190, 150);
    constexpr QPointF NAME(250, 100); // left end, middle of the line
    constexpr qreal NAME_WIDTH = 420;
    constexpr QRectF DESCRIPTION(250, 118, 420, 88);
    constexpr QPointF INVITE(190, 226); // under the picture, which acts as the box too
    constexpr QPointF COUNTER(400, 232);
    constexpr QPointF PREV(70, 150);
    constexpr QPointF NEXT(730, 150);
    constexpr QPointF TEAM_LABEL(400, 268);
    constexpr qreal TEAM_Y = 318;
    // One entry for each of the TEAM_SLOTS slots; a larger slot count needs more entries here, or
    // the loops read past the end.
    constexpr qreal TEAM_X[] = { 270, 400, 530 };
    constexpr qreal TEAM_NAME_DY = 40; // from a slot's centre to the middle of its name
    constexpr qreal TEAM_SCALE = 0.5; // half-size avatars over half-size vacancies
    // Slightly less than the 130 units between slot centres, so two full-width names side by side
    // still have 5 units between them.
    constexpr qreal TEAM_NAME_WIDTH = 125;
    constexpr QPointF MAIN_MENU(140, 412);
    constexpr QPointF PLAY(660, 412);
    constexpr int NAME_SIZE = 28;
    constexpr int DESCRIPTION_SIZE = 17;
    constexpr int COUNTER_SIZE = 22;
    constexpr int TEAM_NAME_SIZE = 17;
    constexpr qreal WHEEL_STEP = 20; // design units per notch of the wheel
} // namespace Layout

// The order uses the name field in its local form, while the screen prints canonicalName().
QString sortKey(const CGamePlayer &player)
{
    return CStringUtils::toLocalText(player.name, CGameUserEntity::langID());
}

// A name cut at the end, between graphemes, to fit a width.
void setFittedText(QGraphicsSimpleTextItem *text, const QString &value, qreal width)
{
    text->setText(value);
    // The check for empty text ends the loop when not even one grapheme fits the width.
    while (!text->text().isEmpty() && CScreenText::width(text) > width)
        text->setText(CScreenText::dropLastGrapheme(text->text()));
}

} // namespace

CGameScreenRecruit::CGameScreenRecruit()
{
    _prompt = new QGraphicsPixmapItem(this);
    _prompt->setPos(Layout::PROMPT);
    _noCandidates = new QGraphicsPixmapItem(this);
    _noCandidates->setPos(Layout::NO_CANDIDATES);

    _avatar = new CAvatarView(this);
    _avatar->setPos(Layout::AVATAR);
    _avatar->setCursor(Qt::PointingHandCursor);
    // A press on the picture is passed to the box, so both take the same path to the event. The
    // box is created further down, which is fine because the lambda reads _invite only when a
    // press comes.
    connect(_avatar, &CAvatarView::pressed, this, [this] { _invite->doClick(); });

    _name = CScreenText::label(this, Layout::NAME_SIZE, CScreenText::GOLD);

    _descriptionWindow = new CPaintedItem(this);
    _descriptionWindow->setRect(Layout::DESCRIPTION);
    _descriptionWindow->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    // One notch is a delta of 120 and moves the text by 20 units: from an offset of 50, a notch up
    // asks for 30 and a notch down for 70. scrollDescription keeps the result in range.
    _descriptionWindow->onWheel = [this](QGraphicsSceneWheelEvent *event) {
        scrollDescription(_scroll - event->delta() / 120.0 * Layout::WHEEL_STEP);
    };
    _descriptionWindow->updateInput();
    _description = new QGraphicsTextItem(_descriptionWindow);
    _description->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, Layout::DESCRIPTION_SIZE));
    _description->setDefaultTextColor(CScreenText::INK);
    // The fixed width makes the text wrap, and the height that results is what scrollDescription
    // measures.
    _description->setTextWidth(Layout::DESCRIPTION.width());
    _description->setAcceptedMouseButtons(Qt::NoButton);
    // Without this the document's default margin would shift the text away from the window's edge
    // and add to the height that can be scrolled.
    _description->document()->setDocumentMargin(0);
    applyTextBlur(_description);

    _invite = CScreenWidgets::checkBox(this, CGameEvent::EVENT_INVITE_PLAYER, Layout::INVITE);
    // Only a button-down counts as a request; a change signalled with another event id is ignored.
    connect(_invite, &CSimpleCheckBox::changed, this, [this] {
        if (_invite->eventID() == CSimpleToggle::EVENT_BUTTON_DOWN)
            onInviteBox();
    });

    // Has to come before the draw() at the end, which already uses the counter and the page
    // buttons.
    addPager(CScreenText::label(this, Layout::COUNTER_SIZE), Layout::PREV, Layout::NEXT);

    _teamLabel = new QGraphicsPixmapItem(this);
    _teamLabel->setPos(Layout::TEAM_LABEL);
    for (int i = 0; i < TEAM_SLOTS; ++i) {
        Slot &slot = _slots[i];
        const QPointF centre(Layout::TEAM_X[i], Layout::TEAM_Y);
        slot.build(this, i, centre, Layout::TEAM_SCALE);
        // The slot index is captured by value because the loop variable is gone by the time a
        // press arrives.
        connect(slot.avatar, &CAvatarView::pressed, this, [this, i] { teamAvatarPressed(i); });
        slot.name = CScreenText::label(this, Layout::TEAM_NAME_SIZE);
    }

    _mainMenu = CScreenWidgets::button(this, CGameEvent::EVENT_MAIN_MENU, Layout::MAIN_MENU);
    _play = CScreenWidgets::button(this, CGameEvent::EVENT_START_GAME, Layout::PLAY);
    connectButton(_mainMenu);
    connectButton(_play);

    // Before any game arrives this gives the empty state: the note that there are no candidates,
    // hidden slots and a disabled Play.
    draw();
}

void CGameScreenRecruit::setGame(const CGameModel &game)
{
    // Both lists are rebuilt from copies, so nothing here depends on the game living on. Each
    // invited player is in both lists; _players gets sorted below, while _invited keeps the game's
    // order, which is also the order of the team slots.
    _players.clear();
    _invited.clear();
    for (const CGamePlayerPtr &player : game.players()) {
        if (!player)
            continue;
        const int status = player->status();
        if (status != CGamePlayer::STATUS_JOINING && status != CGamePlayer::STATUS_INVITED)
            continue;
        _players.append(*player);
        if (status == CGamePlayer::STATUS_INVITED)
            _invited.append(*player);
    }
    // Plain text order by UTF-16 code units, not a collation: capitals before small
    // letters, Latin before Cyrillic, an empty name first.
    std::stable_sort(_players.begin(), _players.end(),
        [](const CGamePlayer &a, const CGamePlayer &b) { return sortKey(a) < sortKey(b); });

    // Taken after the sort, since the pager's index is used directly as an index into _players.
    // The two must keep the same order and length.
    QList<int> ids;
    for (const CGamePlayer &player : _players)
        ids.append(player.id);
    // When setIDs answers false the description starts at the top again; otherwise the offset is
    // kept, so a refreshed game does not move the text under the reader.
    if (!_pager.setIDs(ids))
        _resetScroll = true;
    draw();
}

bool CGameScreenRecruit::checkedInvited() const
{
    return _invite->checked();
}

QString CGameScreenRecruit::nameText() const
{
    return _name->text();
}

QString CGameScreenRecruit::descriptionText() const
{
    return _description->toPlainText();
}

QString CGameScreenRecruit::teamName(int slot) const
{
    return _slots.at(slot).name->text();
}

bool CGameScreenRecruit::showsNoCandidates() const
{
    return _noCandidates->isVisible();
}

// Points into _players, so the result is valid only until the next setGame. Null means that there
// are no candidates.
const CGamePlayer *CGameScreenRecruit::shownCandidate() const
{
    return _pager.isEmpty() ? nullptr : &_players.at(_pager.index());
}

void CGameScreenRecruit::draw()
{
    // Play depends on the team and not on the candidate shown, so paging never changes it.
    _play->setEnabled(!_invited.isEmpty());
    const CGamePlayer *candidate = shownCandidate();
    setCandidateShown(candidate != nullptr);
    // The team needs no drawing here: setCandidateShown(false) has hidden the slots and emptied
    // their names.
    if (!candidate) {
        _name->setText(QString());
        _description->setHtml(QString());
        scrollDescription(0);
        return;
    }
    // Both calls follow setCandidateShown, which treats all slots alike; drawTeam then decides for
    // each slot whether its avatar is visible.
    drawCandidate(*candidate);
    drawTeam();
}

void CGameScreenRecruit::setCandidateShown(bool shown)
{
    _noCandidates->setVisible(!shown);
    _avatar->setVisible(shown);
    _invite->setVisible(shown);
    _teamLabel->setVisible(shown);
    // A counter makes sense only with at least two candidates; a single one is shown without it.
    _counter->setVisible(shown && _pager.count() >= 2);
    _prev->setVisible(shown && _pager.hasPrev());
    _next->setVisible(shown && _pager.hasNext());
    for (Slot &slot : _slots) {
        slot.setShown(shown);
        slot.name->setVisible(shown);
        // Emptied as well as hidden, so teamName() does not report a player from an earlier game.
        if (!shown)
            slot.name->setText(QString());
    }
}

void CGameScreenRecruit::drawCandidate(const CGamePlayer &candidate)
{
    setFittedText(_name, candidate.canonicalName(), Layout::NAME_WIDTH);
    CScreenText::placeLeft(_name, Layout::NAME.x(), Layout::NAME.y());

    // The description is markup for its line breaks; what the server sent is escaped
    // first, so a player's own text never becomes markup.
    const QString local = CStringUtils::toLocalText(candidate.description, CGameUserEntity::langID());
    // A candidate without a description gets a stock text instead. Escaping has to happen before
    // translateDescription, because doing it afterwards would also escape the markup for the line
    // breaks.
    _description->setHtml(local.isEmpty()
            ? CGameUserEntity::getString(QStringLiteral("L_DARK_HORSE")).toHtmlEscaped()
            : CGameUserEntity::translateDescription(local.toHtmlEscaped()));
    // Runs after setHtml, since the scroll limit depends on the height of the new text.
    if (_resetScroll) {
        scrollDescription(0);
        _resetScroll = false;
    } else {
        scrollDescription(_scroll); // the new text may be shorter
    }

    _invite->setChecked(candidate.status() == CGamePlayer::STATUS_INVITED);
    _avatar->setImageSrc(candidate.avatar);
    _avatar->setNpc(candidate.type == CGamePlayer::PLAYER_NPC);

    _counter->setText(_pager.counterText());
    CScreenText::placeCentred(_counter, Layout::COUNTER.x(), Layout::COUNTER.y());
}

void CGameScreenRecruit::drawTeam()
{
    // Slots fill from the left in the order of _invited. Only the avatar is hidden in an unfilled
    // slot, so its vacancy picture remains visible. Invited players after the third get no slot.
    for (int i = 0; i < TEAM_SLOTS; ++i) {
        Slot &slot = _slots[i];
        const bool filled = i < _invited.size();
        slot.avatar->setVisible(filled);
        if (filled) {
            const CGamePlayer &player = _invited.at(i);
            slot.showPlayer(player);
        }
        setFittedText(
            slot.name, filled ? _invited.at(i).canonicalName() : QString(), Layout::TEAM_NAME_WIDTH);
        CScreenText::placeCentred(slot.name, Layout::TEAM_X[i], Layout::TEAM_Y + Layout::TEAM_NAME_DY);
    }
}

void CGameScreenRecruit::scrollDescription(qreal to)
{
    // Text 130 high in the window of 88 can move by 42, so a request for 60 gives 42 and puts the
    // text's top at 118 - 42 = 76. Text that fits has an overflow of 0 and stays put. Storing the
    // bounded value keeps extra wheel notches at either end from adding up.
    const qreal overflow
        = qMax<qreal>(0, _description->boundingRect().height() - Layout::DESCRIPTION.height());
    _scroll = qBound<qreal>(0, to, overflow);
    _description->setPos(Layout::DESCRIPTION.left(), Layout::DESCRIPTION.top() - _scroll);
}

void CGameScreenRecruit::pageTurned()
{
    // Another candidate's text is read from its beginning, not from where the previous one was
    // left.
    _resetScroll = true;
    draw();
}

void CGameScreenRecruit::onInviteBox()
{
    // The box keeps its state: it follows the server's answer, which a later game brings.
    playClick();
    setEventID(CGameEvent::EVENT_INVITE_PLAYER);
}

void CGameScreenRecruit::teamAvatarPressed(int slot)
{
    // A slot without a player makes no sound and changes nothing.
    if (slot >= _invited.size() || !_slots.at(slot).avatar->isVisible())
        return;
    playClick();
    // Each invited player is also in _players, so its id is among those given to the pager.
    if (_pager.showID(_invited.at(slot).id))
        draw();
}

void CGameScreenRecruit::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    const QImage vacancy = CScreenPictures::image(QStringLiteral("RImageVacancy"));
    for (Slot &slot : _slots)
        CScreenPictures::setCentred(slot.vacancy, vacancy);
    CScreenPictures::setPageButtons(_prev, _next);
    CScreenPictures::setToggle(_invite, QStringLiteral("RImageCheckBox"));
    CScreenPictures::setButton(
        _mainMenu, QStringLiteral("RImageButtonMainMenu"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    CScreenPictures::setButton(
        _play, QStringLiteral("RImageButtonPlay"), true, CScreenPictures::LOOKS_WITH_DISABLED);
    CScreenPictures::setCentred(_prompt, CScreenPictures::localized(QStringLiteral("RImagePromptRecruit")));
    CScreenPictures::setCentred(
        _teamLabel, CScreenPictures::localized(QStringLiteral("RImageLabelGameTeam")));
    CScreenPictures::setCentred(
        _noCandidates, CScreenPictures::localized(QStringLiteral("RImageRecruitNoWishedPlayers")));
    // Applies the current state again now that the buttons and the box have their pictures.
    draw();
}

void CGameScreenRecruit::releasePictures()
{
    // Only the pixmaps go; the items, texts and lists stay, so loadPictures can restore the screen
    // without another setGame.
    for (QGraphicsPixmapItem *item : { _prompt, _teamLabel, _noCandidates })
        item->setPixmap(QPixmap());
    for (Slot &slot : _slots)
        CScreenPictures::clear(slot.vacancy);
    for (CSimpleButton *button : { _next, _prev, _mainMenu, _play })
        CScreenPictures::clearButton(button);
    CScreenPictures::clearToggle(_invite);
}
