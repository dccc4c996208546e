/*
 * Keeps a local copy of the game state and shows it as seats, pile, pack, buttons, status line and
 * dialogs, while turning the viewer's input and the table's own needs into event codes. A snapshot
 * enters through setGame, which first tries to start a card flight, then compares the snapshot
 * with the held state: a changed one is restored and drawn by redraw, an equal one goes to react,
 * which repeats what the state still waits for. A flight carries its snapshot along and onFrame
 * takes it in on landing. Reports raised while drawing are held until the drawing ends. The _busy
 * flag freezes the table for a result dialog, and a generation number drops delayed steps that
 * were started before the last init.
 */
#include "CGameScreenGame.h"

#include "CAvatarView.h"
#include "CCallingCardModel.h"
#include "CDialogChooseSuit.h"
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CDistributionCardModel.h"
#include "CEngineEvent.h"
#include "CFrameClock.h"
#include "CGameDesktopView.h"
#include "CGameEvent.h"
#include "CGamePackPlayingCardsView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CMain.h"
#include "CPlayerInfoBox.h"
#include "CPlayerInfoBoxMini.h"
#include "CResourceNames.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "CStage.h"
#include "CStringUtils.h"
#include "CTableDialog.h"
#include "CTableText.h"
#include "CTimer.h"
#include "CWidgetKit.h"
#include "LANG.h"
#include "TableLayout.h"
#include "TableTimings.h"

#include <QCursor>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QtMath>

#include <cmath>

using P = CGamePlayer;
using G = CGameModel;
namespace L = TableLayout;

namespace {
const QString PICTURE_BACKGROUND = QStringLiteral("RImageBackgroundD");
const QString PICTURE_DESKTOP = QStringLiteral("RImageDesktop");
const QString PICTURE_STATUS_SCROLL = QStringLiteral("RImageGameStatusScroll");
const QString PICTURE_SUIT_LABEL = QStringLiteral("RImageLabelSuit");
// This name and the next are stems: loadPictures appends Normal, Hover or Disabled before asking
// for the localized picture.
const QString PICTURE_REQUEST = QStringLiteral("RImageButtonRequestCard");
const QString PICTURE_PASS = QStringLiteral("RImageButtonPass");
// Indexed by the suit number of the desktop, so the order here must stay in step with the model's
// numbering, 0 to 3.
const QString PICTURE_SUITS[] = { QStringLiteral("RImageSuitSpade"), QStringLiteral("RImageSuitClub"),
    QStringLiteral("RImageSuitDiamond"), QStringLiteral("RImageSuitHeart") };
const QString PICTURE_NO_SUIT = QStringLiteral("RImageNoSuit");

const QString SOUND_CALL_A = QStringLiteral("RSoundCallA");
const QString SOUND_WIN = QStringLiteral("RSoundGameOverWin");
const QString SOUND_LOSE = QStringLiteral("RSoundGameOverLose");

const QString NAME_PLACEHOLDER = QStringLiteral("{PLAYER_NAME}");
// The two classes are used by setStatusHtml, which wraps the line in main, and by textWithName,
// which wraps a player's name in pname.
const QString STATUS_STYLE = QStringLiteral(".main { color: #FFFF99; } .pname { color: #FFFFFF; }");
constexpr uint STATUS_GLOW = 0x1A0F00;

// The result sound's fade: about 1/6 s at any frame rate.
constexpr double FADE_PER_SECOND = 6;
// Used when the frame rate is not positive; the volume then falls from 1 to 0 in about ten frames.
constexpr double FADE_STEP_WITHOUT_RATE = 0.1;

// The actions that mark a player as the one drawing from the pack; collectorIndex finds the
// collector by them.
bool isCollecting(int action)
{
    return action == P::ACTION_COLLECT || action == P::ACTION_TAKE_1_CARDS || action == P::ACTION_TAKE_2_CARDS
        || action == P::ACTION_TAKE_5_CARDS;
}

// Pictures of the table are drawn once into a cache in display coordinates and shown from
// there each frame; an item draws again only when it changes or turns. Without this every
// frame would scale and turn each card, shadow and plate afresh.
void cacheTree(QGraphicsItem *item)
{
    if (!item)
        return;
    // A held picture already draws from a copy made at the display's size.
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents) && !dynamic_cast<CShownPicture *>(item))
        item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // Children are visited even when their parent was skipped: the play area has no contents of
    // its own, yet its hands, pack and buttons need the cache.
    for (QGraphicsItem *child : item->childItems())
        cacheTree(child);
}

// Gives null for a number of players without a seat order. The callers take that as a state that
// cannot be seated and leave the table as it is.
const L::SeatOrder *seatOrderFor(int count)
{
    for (const L::SeatOrder &order : L::SEAT_ORDERS)
        if (order.count == count)
            return &order;
    return nullptr;
}

QImage packaged(const QString &name)
{
    return CMain::resourceClass(name).newImage();
}

// The half size goes into the offset and not the position, so the item's origin stays on the
// centre point. A picture of 100 x 40 gets the offset -50, -20 and its middle falls on centre. A
// null image empties the item.
void setCentred(QGraphicsPixmapItem *holder, const QImage &image, const QPointF &centre)
{
    holder->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    const QRectF area = holder->boundingRect();
    holder->setOffset(-area.width() / 2, -area.height() / 2);
    holder->setPos(centre);
}

// Measures in device-independent units: an image of 200 x 80 pixels with pixel ratio 2 counts as
// 100 x 40 and gets the offset -50, -20.
void setCentred(CShownPicture *holder, const QImage &image, const QPointF &centre)
{
    holder->setPicture(image);
    const QSizeF size = image.deviceIndependentSize();
    holder->setOffset(-size.width() / 2, -size.height() / 2);
    holder->setPos(centre);
}

// The container of everything a person plays with. Switched off, it keeps every pointer
// event from its children without changing their looks.
class CPlayArea : public QGraphicsObject
{
public:
    explicit CPlayArea(QGraphicsItem *parent)
        : QGraphicsObject(parent)
    {
        setFlag(ItemHasNoContents);
    }
    // Empty because the area paints nothing; its children keep their own bounds and are hit by
    // those.
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // The sense is inverted: input off means the filter is on, so the children's events pass
    // through sceneEventFilter first.
    void setInput(bool on) { setFiltersChildEvents(!on); }

protected:
    bool sceneEventFilter(QGraphicsItem *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseMove:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::GraphicsSceneHoverEnter:
        case QEvent::GraphicsSceneHoverMove:
        case QEvent::GraphicsSceneHoverLeave:
            // True ends the event here, before the child sees it. Event types not listed go on to
            // the child as usual.
            return true;
        default:
            return false;
        }
    }
};
} // namespace

// ---- Construction -------------------------------------------------------------------------------

CGameScreenGame::CGameScreenGame(QGraphicsItem *parent)
    : CGameScreenObject(parent)
{
    // Comes first, since the mute settings, init and cacheTree below all reach into the views and
    // flight models made here.
    buildViews();
    _deal->mute = CMain::soundMute();
    _play->mute = CMain::soundMute();
    applyMute();
    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CGameScreenGame::onFrame);
    if (CMain *main = CMain::instance())
        connect(main, &CMain::engineEvent, this, &CGameScreenGame::onEngineEvent);
    // Runs before _built is set, so it may rely on the views but not on the visibility handling in
    // itemChange.
    init();
    cacheTree(this);
    // From here on itemChange may call applyMute, which needs the shuffling view to exist.
    _built = true;
}

CGameScreenGame::~CGameScreenGame() = default;

void CGameScreenGame::buildViews()
{
    // Siblings of equal z value paint in the order they are made. The sequence in this method is
    // therefore the stacking: table picture and scroll at the bottom, then pile, play area,
    // labels, plates, status line, dialogs and, last, the shuffling view. Moving a block changes
    // what covers what.
    _tablePicture = new CShownPicture(this);
    _statusScroll = new CShownPicture(this);
    for (CShownPicture *picture : { _tablePicture, _statusScroll }) {
        picture->setTransformationMode(Qt::SmoothTransformation);
        // The pictures take no presses, so they cannot swallow one meant for something else.
        picture->setAcceptedMouseButtons(Qt::NoButton);
    }
    _pile = new CGameDesktopView(this);
    _pile->setPos(L::PILE);

    _playArea = new CPlayArea(this);
    for (int seat = 0; seat < 4; ++seat) {
        auto *hand = new CGamePlayerView(_playArea);
        const L::Seat &place = L::SEATS[seat];
        hand->setPos(place.hand);
        hand->setRotation(place.rotation);
        hand->setVid(place.vertical ? CGamePlayerView::VID_VERT : CGamePlayerView::VID_HORZ);
        hand->setDesktopArea(L::DROP_ZONE);
        hand->id = seat;
        hand->hide();
        _seats[seat].hand = hand;
    }
    // Seat 0 is the one hand that is listened to; the other hands just show their cards.
    connect(_seats[0].hand, &CGamePlayerView::changed, this, &CGameScreenGame::onHandChanged);

    _pack = new CGamePackPlayingCardsView(_playArea);
    _pack->setPos(L::PACK);
    _pack->setTargetArea(L::PACK_TARGET);
    connect(_pack, &CGamePackPlayingCardsView::changed, this, &CGameScreenGame::onPackChanged);

    _suitIndicator = new QGraphicsPixmapItem(_playArea);
    _suitIndicator->setTransformationMode(Qt::SmoothTransformation);
    _suitIndicator->setPos(L::COLUMN_X, L::SUIT_Y);

    // Made without text or size; the looks come from loadPictures, which sets a picture per state.
    _requestButton
        = new CSimpleButton(false, QString(), 0, 0, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, _playArea);
    _requestButton->id = CGameEvent::EVENT_PLAYER_CARD_REQUEST;
    _passButton
        = new CSimpleButton(false, QString(), 0, 0, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, _playArea);
    _passButton->id = CGameEvent::EVENT_PLAYER_PASS;
    for (CSimpleButton *button : { _requestButton, _passButton }) {
        // Both buttons share one place. This works because applyStateRules asks for the request
        // button or the pass button, not for both in one drawing.
        button->setPos(L::COLUMN_X, L::BUTTONS_Y);
        button->hide();
        connectButton(button);
    }

    // The flying cards sit in the play area above the hands and the pack.
    _deal = std::make_unique<CDistributionCardModel>(_playArea);
    _play = std::make_unique<CCallingCardModel>(_playArea);

    _suitLabel = new QGraphicsPixmapItem(this);
    _suitLabel->setTransformationMode(Qt::SmoothTransformation);
    _suitLabel->setAcceptedMouseButtons(Qt::NoButton);

    // Plates and avatars become children of the screen and not of the play area, so they still
    // take presses when setEnabled switches the play area off.
    for (int seat = 0; seat < 4; ++seat)
        buildSeat(seat);

    _statusLine = new CTableText(this);
    _statusLine->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, L::STATUS_FONT_SIZE));
    _statusLine->setColor(QColor(0xFF, 0xFF, 0x99));
    _statusLine->setScaleX(L::STATUS_SCALE_X);
    _statusLine->setMaxWidth(L::STATUS_WIDTH);
    _statusLine->setGlow(CWidgetKit::color(STATUS_GLOW), 2);
    _statusLine->setShadow(true);
    _statusLine->setBlur(TEXT_BLUR);
    _statusLine->setPos(L::STATUS_LINE);

    _chooseSuit = new CDialogChooseSuit(this);
    _roundComplete = new CDialogRoundComplete(this);
    _gameOver = new CDialogGameOver(this);
    _gameBreak = new CDialogGameBreak(this);
    for (QGraphicsObject *dialog :
        std::initializer_list<QGraphicsObject *>{ _chooseSuit, _roundComplete, _gameOver, _gameBreak }) {
        dialog->hide();
        dialog->setPos(L::DIALOG_ORIGIN);
    }
    connect(_chooseSuit, &CDialogChooseSuit::changed, this, &CGameScreenGame::onSuitChosen);
    // These dialogs announce through changed and the handlers then read the dialog's event, acting
    // just on EVENT_CLOSED.
    connect(_roundComplete, &CTableDialog::changed, this, &CGameScreenGame::onRoundCompleteClosed);
    connect(_gameOver, &CTableDialog::changed, this, &CGameScreenGame::onGameOverClosed);
    connect(_gameBreak, &CTableDialog::changed, this, &CGameScreenGame::onGameBreakClosed);

    _shuffling = new CGamePackShufflingView(this);
    _shuffling->setPos(L::DIALOG_ORIGIN);
    _shuffling->setVisible(false);
}

void CGameScreenGame::buildSeat(int seat)
{
    const L::Seat &place = L::SEATS[seat];
    SeatViews &views = _seats[seat];
    views.plate
        = new CPlayerInfoBox(place.plateCentred ? CPlayerInfoBox::ALIGN_CENTER : CPlayerInfoBox::ALIGN_LEFT,
            CPlayerInfoBox::ALIGN_TOP, this);
    views.plate->setPos(place.plate);
    views.plate->id = seat;
    views.plate->setAcceptedMouseButtons(Qt::LeftButton);
    views.plate->setCursor(Qt::PointingHandCursor);
    // Seat 0 gets no avatar, so code that walks the seats must test the pointer before using it.
    if (seat != 0) {
        views.avatar = new CAvatarView(this);
        views.avatar->setScale(L::AVATAR_SCALE);
        views.avatar->setPos(place.avatar);
        views.avatar->id = seat;
        views.avatar->hide();
    }
    views.mini = new CPlayerInfoBoxMini(L::MINI_PLATE_WIDTH, L::MINI_PLATE_HEIGHT,
        CPlayerInfoBoxMini::ALIGN_CENTER, CPlayerInfoBoxMini::ALIGN_MIDDLE, this);
    views.mini->setPos(place.miniPlate);
    views.mini->id = seat;
    // On seat 0 the small plate is a control: pressing it brings the full plate back, see
    // onMiniPlatePressed.
    if (seat == 0) {
        views.mini->setAlphaBg(0.5);
        views.mini->setClickable(true);
    }
    // Both plates wait hidden until drawSeats finds the seat in use and showPlateChoice picks one
    // of them.
    views.plate->hide();
    views.mini->hide();
}

QRectF CGameScreenGame::passArea()
{
    return L::PASS_AREA;
}
QRectF CGameScreenGame::dropZone()
{
    return L::DROP_ZONE;
}
QRectF CGameScreenGame::packTargetArea()
{
    return L::PACK_TARGET;
}

// ---- init, setGame, updateCards --------------------------------------------------------------------

CGameScreenGame &CGameScreenGame::init()
{
    // Delayed steps remember the number they started with, so raising it cancels those still
    // waiting from the last game.
    ++_generation;
    // With an empty model in place, setGame finds the next real snapshot different and draws it in
    // full.
    _game = CGameModel();
    _deal->collectorID = 0;
    _deal->busy = false;
    _deal->card->hide();
    // A card lifted off the pack or dropped for a draw of the last game goes back.
    _deal->skip = false;
    _pack->cleanup();
    _pack->update();
    _play->callingID = 0;
    _play->busy = false;
    _play->card->hide();
    // Forgetting the drawn text makes drawSeats rebuild each used seat, even if a player looks the
    // same as in the last game.
    for (SeatViews &views : _seats)
        views.drawnPlayer.clear();
    // The step that would have cleared this flag was just cancelled by the new generation, so it
    // has to be cleared here or no later shuffle wait could start.
    _shuffleWait = false;
    _roundCompleteCount = 0;
    _gameOverCount = 0;
    _waiting = true;
    // Also lifts the hold left by a game over or game break dialog, which their close handlers
    // leave in place.
    _busy = false;
    return *this;
}

void CGameScreenGame::setGame(const CGameModel &game, int userID)
{
    // Snapshots that arrive during a flight or while a result dialog holds the table are let go. A
    // flight already carries the state it will land in, and a later poll brings the newest one.
    if (_busy || _deal->busy || _play->busy)
        return;
    // Flights are tried before the state is replaced, because they are recognised by comparing the
    // hands in _game with those in the snapshot.
    if (startDealFlight(game) || startPlayFlight(game))
        return;
    try {
        // Equality is judged on the serialized text. A snapshot with the same text is still
        // useful: react uses it to repeat requests the game is waiting on.
        if (game.serialize() != _game.serialize())
            takeInChanged(game, userID);
        else
            react();
    } catch (const std::exception &) {
        // A snapshot that cannot be compared or drawn is dropped; the next poll brings another.
        _drawing = 0;
        // The exception skipped the decrement at the end of redraw or react, so the count is put
        // back to zero; otherwise reports would stay held. A report from the dropped snapshot must
        // not go out later either.
        _pending.reset();
    }
}

void CGameScreenGame::updateCards()
{
    // Makes the cards already on the table apply their picture rule again, for instance after
    // another back was chosen.
    for (const SeatViews &views : _seats)
        for (CGamePlayingCardView *card : views.hand->cards())
            card->update();
    _pack->update();
}

// ---- Flights ---------------------------------------------------------------------------------------

bool CGameScreenGame::startDealFlight(const CGameModel &game)
{
    // The collector is armed by collectRule, by the end of a shuffle wait or by the viewer's own
    // drop. Zero means no draw is expected.
    if (_deal->collectorID == 0)
        return false;
    const int index = _game.getPlayerIndexByID(_deal->collectorID);
    // Both tests use the state still on display: the collector must be known there and the pack
    // must have had a card to give.
    if (index < 0 || _game.packCards().size() <= 0)
        return false;
    const CGamePlayerPtr now = _game.players()[index];
    const CGamePlayerPtr next = game.getPlayerByID(now->id);
    // A draw shows as a growing hand: 4 cards in the held state and 5 in the snapshot start a
    // flight, 4 and 4 do not.
    const bool drew = next && next->countCards() > now->countCards();
    // A card the viewer dropped from the pack flies on from the drop point, even if the snapshot
    // does not yet show a larger hand.
    const bool packDrop = _deal->skip && now->id == _viewerID;
    if (!drew && !packDrop)
        return false;
    const int seat = seatOfIndex(index);
    if (seat < 0)
        return false;
    _deal->busy = true;
    // The flight keeps its own copy of the snapshot; onFrame passes it to takeLanded when the card
    // arrives.
    _deal->gameNext = std::make_shared<CGameModel>(game);
    // Disarmed at once, so that the snapshot after the landing does not start the same flight
    // again.
    _deal->collectorID = 0;
    if (packDrop) {
        // The lifted card leaves the table here and the flying card takes over at the same point
        // and angle, so the move looks unbroken.
        _pack->cleanup();
        const L::Seat &viewerSeat = L::SEATS[0];
        _deal->init(_deal->skipPoint, _deal->skipRotation, viewerSeat.dealEnd, viewerSeat.dealEndRotation,
            L::PACK_DROP_SPEED, 0, frameRate());
    } else {
        const L::Seat &place = L::SEATS[seat];
        _deal->init(L::DEAL_START, L::DEAL_START_ROTATION, place.dealEnd, place.dealEndRotation,
            place.dealSpeed, index, frameRate());
    }
    return true;
}

bool CGameScreenGame::startPlayFlight(const CGameModel &game)
{
    // The caller is armed by applyStateRules for players other than the viewer, whose own card is
    // dragged by hand and needs no flight.
    if (_play->callingID == 0)
        return false;
    const int index = _game.getPlayerIndexByID(_play->callingID);
    if (index < 0)
        return false;
    const CGamePlayerPtr now = _game.players()[index];
    const CGamePlayerPtr next = game.getPlayerByID(now->id);
    // A played card shows as a shrinking hand. An equal or larger one means no card left it, and
    // the caller stays armed for the next snapshot.
    if (!next || next->countCards() >= now->countCards())
        return false;
    CGamePlayingCardPtr gone;
    for (const CGamePlayingCardPtr &card : now->cards())
        if (!next->isCardPresent(*card)) {
            // The first card of the old hand missing from the new one is taken as the played card:
            // with A, B, C before and A, C after, it is B.
            gone = card;
            break;
        }
    if (!gone)
        return false;
    // Cleared once the played card is known. If its seat or view is then not found, false is
    // returned and setGame takes the snapshot in without a flight.
    _play->callingID = 0;
    const int seat = seatOfIndex(index);
    if (seat < 0)
        return false;
    CGamePlayerView *hand = _seats[seat].hand;
    CGamePlayingCardView *source = nullptr;
    for (CGamePlayingCardView *view : hand->cards())
        if (view->card().isEqual(*gone)) {
            // Found by comparing cards and not by index, because seat 0's fan is sorted by suit
            // and its order differs from the model's.
            source = view;
            break;
        }
    if (!source)
        return false;
    // The card lands where the pile will paint it: its centre on the pile's next position,
    // turned by that angle, so no jump shows when the pile takes over.
    const CGameDesktopView::Position landing = _pile->nextPosition();
    // Cards turn about their top-left corner, so the wanted centre has to be converted into a
    // corner position for that angle.
    const QPointF corner
        = CCallingCardModel::cornerForCentre(QPointF(landing.cx, landing.cy), landing.rotation);
    _play->busy = true;
    _play->gameNext = std::make_shared<CGameModel>(game);
    // The pile gives its angle in radians while graphics items turn in degrees: 0.5 becomes about
    // 28.6.
    _play->init(source, hand->rotation(), corner, qRadiansToDegrees(landing.rotation), index, frameRate());
    return true;
}

void CGameScreenGame::takeLanded(const CGameModel &next)
{
    // Unlike takeInChanged this leaves the flight's skip flag and collector alone. With skip still
    // set, collectRule does not arm the viewer again for a card that has just landed.
    CGameModel state;
    state.restore(next.serialize(), _viewerID);
    _game = std::move(state);
    _waiting = true;
    redraw();
}

// ---- Drawing ---------------------------------------------------------------------------------------

void CGameScreenGame::takeInChanged(const CGameModel &game, int userID)
{
    // Restored into a local model first; if the text cannot be read, the exception leaves _game as
    // it was.
    CGameModel state;
    state.restore(game.serialize(), userID);
    _game = std::move(state);
    _viewerID = userID;
    _waiting = true;
    // A changed state ends whatever draw was expected before. This must precede redraw, whose
    // rules may arm a new collector.
    _deal->skip = false;
    _deal->collectorID = 0;
    redraw();
}

void CGameScreenGame::redraw()
{
    // _waiting is set when a state is taken in and cleared when it is drawn, so a further call for
    // the same state does nothing.
    if (_busy || !_waiting)
        return;
    // While this count is above zero, report stores its event instead of sending it, so listeners
    // do not see a half-drawn table.
    ++_drawing;
    const int status = _game.status();
    // Leaving a result status clears its mark, which lets the dialog open again the next time the
    // status is reached.
    if (status != G::STATUS_ROUNDCOMPLETED)
        _roundCompleteShown = false;
    if (status != G::STATUS_GAMEOVER)
        _gameOverShown = false;
    if (status != G::STATUS_GAMEBREAK)
        _gameBreakShown = false;
    // With a player count that has no seat order nothing is drawn and _waiting stays set.
    if (const L::SeatOrder *order = seatOrderFor(_game.countPlayers())) {
        _waiting = false;
        drawSeats(order->seats);
        _pile->setDesktop(_game.desktop());
        _pack->setPack(_game.packCards());
        setSuitIndicator(_game.desktop().suit());
        // The rules only note their wishes in these flags and the text; the views are switched
        // once afterwards. A rule that asks for nothing thereby hides what the last state showed.
        _askRequest = _askPass = _askShuffling = false;
        _statusHtml.clear();
        applyStateRules();
        _requestButton->setVisible(_askRequest);
        _passButton->setVisible(_askPass);
        _shuffling->setVisible(_askShuffling);
        _pack->setVisible(!_askShuffling);
        // A card can be lifted off the pack under the same condition that shows the request
        // button.
        _pack->setEnabled(_askRequest);
        setStatusHtml(_statusHtml);
    }
    --_drawing;
    // Has to follow the decrement, since flushReport does nothing while a drawing is under way.
    flushReport();
}

void CGameScreenGame::drawSeats(const std::array<int, 4> &seats)
{
    // Marks the seats that have a player. If two players were placed on seats 0 and 2, seats 1 and
    // 3 would lose their hand, avatar and plates below.
    std::array<bool, 4> used{};
    for (int i = 0; i < _game.countPlayers(); ++i)
        used[seats[i]] = true;
    for (int seat = 0; seat < 4; ++seat) {
        SeatViews &views = _seats[seat];
        views.hand->setVisible(used[seat]);
        if (views.avatar)
            views.avatar->setVisible(used[seat]);
        if (used[seat]) {
            showPlateChoice(seat);
        } else {
            views.plate->hide();
            views.mini->hide();
        }
    }
    for (int i = 0; i < _game.countPlayers(); ++i) {
        const CGamePlayer &player = *_game.players()[i];
        SeatViews &views = _seats[seats[i]];
        const bool viewer = player.id == _viewerID;
        const QString text = player.serialize();
        // A seat whose player did not change keeps its fan: rebuilding it would only draw
        // the same cards again.
        if (text == views.drawnPlayer) {
            // The enabled state is not part of the compared text: onHandChanged switches the hand
            // off after a play, and it must come back on even when the player's data is the same.
            if (views.hand->enabled() != viewer)
                views.hand->setEnabled(viewer);
            continue;
        }
        views.drawnPlayer = text;
        views.hand->player().restore(text);
        // Seat 0's cards are sorted in the view's copy of the player, so their indexes differ from
        // those in _game; the loop below uses the view's copy for that reason.
        if (seats[i] == 0) {
            views.hand->player().sortCardsBySuit();
            // A card that is none of the 36 shows its back and cannot be played.
            const CGamePlayer &hand = views.hand->player();
            for (int c = 0; c < hand.countCards(); ++c)
                if (hand.peekCard(c)->tableIndex() < 0 || hand.peekCard(c)->isEmpty()) {
                    views.hand->player().setCardEnabled(c, false);
                    views.hand->player().hideCard(c, true);
                }
        }
        views.hand->setEnabled(viewer);
        views.hand->update();
        // The update may have made new card views, which do not have the cache mode that the
        // constructor set on the rest of the tree.
        cacheTree(views.hand);
        if (views.avatar) {
            views.avatar->setImageSrc(player.avatar);
            views.avatar->setNpc(player.type == P::PLAYER_NPC);
        }
        const QColor color = CWidgetKit::color(CGameModel::scoreColor(player.score()));
        views.plate->setPlayerName(player.canonicalName());
        views.plate->setScore(player.score());
        views.plate->setScoreColor(color);
        views.mini->setScore(player.score());
        views.mini->setScoreColor(color);
    }
}

void CGameScreenGame::applyStateRules()
{
    // Chooses by status, then by action, and leaves its results in the ask flags, the status text,
    // the armed flights and at most one held report. It runs inside redraw, once for a state;
    // react holds the counterpart for repeated polls.
    const int status = _game.status();
    const int action = _game.actionID();
    const int c = collectorIndex();
    const CGamePlayerPtr caller = _game.callerPlayer();
    const bool viewerCalls = caller && isViewer(caller);
    switch (status) {
    case G::STATUS_DISTRIBUTION:
        if (action == G::ACTION_COLLECT && c >= 0) {
            _statusHtml = LANG::getString(QStringLiteral("L_DISTRIBUTION_CARDS"));
            // Also arms the deal flight and, for the viewer or an NPC at the viewer's own table,
            // asks for the card.
            collectRule(c);
        } else if (action == G::ACTION_SHUFFLING) {
            _statusHtml = LANG::getString(QStringLiteral("L_SHUFFLING_CARDS"));
            _askShuffling = true;
            if (c >= 0)
                startShuffleWait(status, c, Wait::Marked);
        }
        break;
    case G::STATUS_PLAYING:
        if (action == G::ACTION_CALL && caller) {
            const int callerAction = caller->action();
            if (callerAction == P::ACTION_CALL || callerAction == P::ACTION_REPEAT_CALL) {
                _statusHtml
                    = textWithName(callerAction == P::ACTION_CALL ? QStringLiteral("L_PLAYER_CALL")
                                                                  : QStringLiteral("L_PLAYER_REPEAT_CALL"),
                        caller);
                if (viewerCalls) {
                    // Opens the play area for the viewer's turn; a finished move closes it again.
                    // On the first call the viewer is offered a draw, on later ones a pass.
                    setEnabled(true);
                    _statusHtml = LANG::getString(QStringLiteral("L_YOUR_CALL"));
                    (_game.firstCall() ? _askRequest : _askPass) = true;
                } else if (isNpcAtOwnerTable(caller)) {
                    // Armed before the request, so the snapshot that shows the shorter hand finds
                    // the caller ready for a flight. The request itself comes just from the viewer
                    // who owns the table.
                    _play->callingID = caller->id;
                    report(CGameEvent::EVENT_REQUEST_CALL_NPC, caller->id);
                } else {
                    _play->callingID = caller->id;
                }
            } else if (callerAction == P::ACTION_PASS) {
                _statusHtml = textWithName(QStringLiteral("L_PLAYER_PASS"), caller);
                if (viewerCalls) {
                    // An empty selected card sent with EVENT_PLAYER_CARD_GO stands for a move
                    // without a card, the same form the two buttons use.
                    _cardSelected = CGamePlayingCard();
                    report(CGameEvent::EVENT_PLAYER_CARD_GO);
                } else if (isNpcAtOwnerTable(caller)) {
                    _play->callingID = caller->id;
                    report(CGameEvent::EVENT_REQUEST_CALL_NPC, caller->id);
                } else {
                    _play->callingID = caller->id;
                }
            }
        } else if (action == G::ACTION_COLLECT && c >= 0) {
            _statusHtml = collectText(player(c));
            collectRule(c);
        } else if (action == G::ACTION_REQUEST_SUIT && caller) {
            _statusHtml = textWithName(QStringLiteral("L_PLAYER_SELECTING_SUIT"), caller);
            if (viewerCalls) {
                setEnabled(true);
                _chooseSuit->show();
            } else if (isNpcAtOwnerTable(caller)) {
                report(CGameEvent::EVENT_REQUEST_SET_SUIT_NPC, caller->id);
            }
        } else if (action == G::ACTION_SHUFFLING) {
            _statusHtml = LANG::getString(QStringLiteral("L_SHUFFLING_CARDS"));
            _askShuffling = true;
            if (c >= 0)
                startShuffleWait(status, c, Wait::Marked);
        }
        break;
    case G::STATUS_ROUNDCOMPLETED:
        if (action == G::ACTION_SHUFFLING) {
            _statusHtml = LANG::getString(QStringLiteral("L_SHUFFLING_CARDS"));
            _askShuffling = true;
            _deal->skip = false;
            // The collector index may be -1 here. That is allowed because shuffleWaitEnded handles
            // this status before it looks at the index.
            startShuffleWait(status, c, Wait::Marked);
        } else if (!_roundCompleteShown) {
            roundCompleteRule();
        }
        break;
    case G::STATUS_GAMEOVER:
        if (!_gameOverShown)
            gameOverRule();
        break;
    case G::STATUS_GAMEBREAK:
        if (!_gameBreakShown)
            gameBreakRule();
        break;
    default:
        break;
    }
}

void CGameScreenGame::react()
{
    // A state that cannot be seated drives nothing.
    if (!seatOrderFor(_game.countPlayers()))
        return;
    // Reports are held here as in redraw. Views are left as drawn: an unchanged state calls for
    // repeated requests and input, not for new pictures.
    ++_drawing;
    const int status = _game.status();
    const int action = _game.actionID();
    const int c = collectorIndex();
    const CGamePlayerPtr caller = _game.callerPlayer();
    switch (status) {
    case G::STATUS_PLAYING:
        if (action == G::ACTION_CALL && caller) {
            const int callerAction = caller->action();
            if (callerAction == P::ACTION_CALL || callerAction == P::ACTION_REPEAT_CALL) {
                // The play area was closed when the viewer's last move went out; finding the same
                // state again opens it for another try.
                if (isViewer(caller))
                    setEnabled(true);
                else if (isNpcAtOwnerTable(caller))
                    report(CGameEvent::EVENT_REQUEST_CALL_NPC, caller->id);
            } else if (callerAction == P::ACTION_PASS && isNpcAtOwnerTable(caller)) {
                report(CGameEvent::EVENT_REQUEST_CALL_NPC, caller->id);
            }
        } else if (action == G::ACTION_COLLECT && c >= 0) {
            // The called player is noted even when no report follows, as for another person's
            // draw.
            _calledID = player(c)->id;
            if (isViewer(player(c)) || isNpcAtOwnerTable(player(c)))
                report(CGameEvent::EVENT_PLAYER_CARD_REQUEST, player(c)->id);
        } else if (action == G::ACTION_REQUEST_SUIT && caller) {
            if (isViewer(caller))
                setEnabled(true);
            else if (isNpcAtOwnerTable(caller))
                report(CGameEvent::EVENT_REQUEST_SET_SUIT_NPC, caller->id);
        } else if (action == G::ACTION_SHUFFLING && c >= 0) {
            // A repeated wait leaves the status text and the flight alone when it ends and does
            // not block other waits.
            startShuffleWait(status, c, Wait::Repeated);
        }
        break;
    case G::STATUS_ROUNDCOMPLETED:
        if (action == G::ACTION_SHUFFLING) {
            startShuffleWait(status, c, Wait::Repeated);
        } else if (!_roundCompleteShown) {
            roundCompleteRule();
        } else {
            // The dialog has been shown and the hold is over, yet the round is still complete, so
            // the start of the next one is asked for again.
            setEnabled(false);
            report(CGameEvent::EVENT_START_GAME);
        }
        break;
    case G::STATUS_GAMEOVER:
        if (!_gameOverShown)
            gameOverRule();
        break;
    case G::STATUS_GAMEBREAK:
        if (!_gameBreakShown)
            gameBreakRule();
        break;
    default:
        break;
    }
    --_drawing;
    flushReport();
}

// ---- The rules' pieces -------------------------------------------------------------------------------

int CGameScreenGame::seatOfIndex(int index) const
{
    // Turns a player's index in the model into a place on the display, or -1 if the index or the
    // player count does not fit a seat order.
    const L::SeatOrder *order = seatOrderFor(_game.countPlayers());
    if (!order || index < 0 || index >= order->count)
        return -1;
    return order->seats[index];
}

// If several players are in a drawing action, the last one in model order wins; with none the
// result is -1.
int CGameScreenGame::collectorIndex() const
{
    int found = -1;
    for (int i = 0; i < _game.countPlayers(); ++i)
        if (isCollecting(_game.players()[i]->action()))
            found = i;
    return found;
}

CGamePlayerPtr CGameScreenGame::player(int index) const
{
    return index >= 0 && index < _game.countPlayers() ? _game.players()[index] : nullptr;
}

bool CGameScreenGame::isViewer(const CGamePlayerPtr &player) const
{
    return player && player->id == _viewerID;
}

bool CGameScreenGame::isOwnerTable() const
{
    // An id of 0 does not count as an owner, even if the table's owner id is 0 as well.
    return _viewerID != 0 && _viewerID == _game.ownerID();
}

bool CGameScreenGame::isNpcAtOwnerTable(const CGamePlayerPtr &player) const
{
    // NPC moves are requested by the table owner's screen alone; other viewers get false here and
    // wait for the result.
    return player && player->type == P::PLAYER_NPC && isOwnerTable();
}

void CGameScreenGame::collectRule(int index)
{
    const CGamePlayerPtr collector = player(index);
    if (!collector)
        return;
    // With skip set, the viewer's drop in onPackChanged has already armed the draw. Arming the
    // viewer again after the landing would start a second flight from the old drop point.
    if (!(_deal->skip && isViewer(collector)))
        _deal->collectorID = collector->id;
    _calledID = collector->id;
    if (isViewer(collector) || isNpcAtOwnerTable(collector))
        report(CGameEvent::EVENT_PLAYER_CARD_REQUEST, collector->id);
}

QString CGameScreenGame::collectText(const CGamePlayerPtr &collector) const
{
    // The general text serves ACTION_COLLECT and whatever is not listed below.
    QString key = QStringLiteral("L_PLAYER_TAKE_CARD_FROM_PACK");
    switch (collector->action()) {
    case P::ACTION_TAKE_1_CARDS:
        key = QStringLiteral("L_PLAYER_TAKE_1_CARD_FROM_PACK");
        break;
    case P::ACTION_TAKE_2_CARDS:
        key = QStringLiteral("L_PLAYER_TAKE_2_CARDS_FROM_PACK");
        break;
    case P::ACTION_TAKE_5_CARDS:
        key = QStringLiteral("L_PLAYER_TAKE_5_CARDS_FROM_PACK");
        break;
    default:
        break;
    }
    return textWithName(key, collector);
}

QString CGameScreenGame::textWithName(const QString &key, const CGamePlayerPtr &player) const
{
    // A name is another person's text: escaped, it always shows as plain characters.
    const QString name
        = CStringUtils::toLocalText(player->canonicalName(), LANG::textLanguage()).toHtmlEscaped();
    QString text = LANG::getString(key);
    // The name goes in after the template was looked up, and replaced text is not searched again,
    // so a name that contains the placeholder itself is shown as it is.
    text.replace(
        NAME_PLACEHOLDER, QStringLiteral("<span class=\"pname\">%1</span>").arg(name), Qt::CaseInsensitive);
    return text;
}

template <class Step> void CGameScreenGame::afterDelay(int ms, Step step)
{
    // The step runs only if no init came in between: started in generation 3, it is dropped once
    // init has raised the number to 4.
    const quint64 generation = _generation;
    CTimer::singleShot(ms, this, [this, generation, step]() {
        if (generation != _generation)
            return;
        step();
    });
}

void CGameScreenGame::startShuffleWait(int status, int index, Wait wait)
{
    // Shuffling is timed by the owner's screen while it is visible, and not while a marked wait is
    // running.
    if (!isOwnerTable() || !isVisible() || _shuffleWait)
        return;
    // A marked wait blocks further waits until it ends. A repeated one respects the flag but does
    // not set it.
    if (wait == Wait::Marked)
        _shuffleWait = true;
    afterDelay(TableTimings::SHUFFLE_WAIT_MS,
        [this, status, index, wait] { shuffleWaitEnded(status, index, wait); });
}

void CGameScreenGame::shuffleWaitEnded(int status, int index, Wait wait)
{
    if (wait == Wait::Marked)
        _shuffleWait = false;
    // After a round there is no collector to serve: the owner asks for a new distribution in the
    // viewer's name.
    if (status == G::STATUS_ROUNDCOMPLETED) {
        report(CGameEvent::EVENT_REQUEST_DISTRIBUTION, _viewerID);
        return;
    }
    // The player now shown at the collector's seat, whoever it is.
    const CGamePlayerPtr collector = player(index);
    if (!collector)
        return;
    // The marked wait belongs to the drawing that showed the shuffle, so it also replaces the
    // shuffle text and arms the deal flight for the coming card.
    if (wait == Wait::Marked) {
        setStatusHtml(status == G::STATUS_DISTRIBUTION
                ? LANG::getString(QStringLiteral("L_DISTRIBUTION_CARDS"))
                : collectText(collector));
        if (!(_deal->skip && isViewer(collector)))
            _deal->collectorID = collector->id;
    }
    // Runs from the timer and usually outside a drawing, so the event goes out directly.
    report(CGameEvent::EVENT_PLAYER_CARD_REQUEST, collector->id);
}

// A result dialog waits out two polls of its state, so the last moves play out first; then
// it is marked shown and the table holds still for it, taking input for the dialog alone.
bool CGameScreenGame::resultDue(int &polls, bool &shown)
{
    // Counts the calls made so far: those that find 0, 1 and 2 are put off, and the one that finds
    // 3 opens the dialog. The first call comes from redraw and the following ones from react.
    if (polls <= 2) {
        ++polls;
        return false;
    }
    holdForResult(shown);
    return true;
}

void CGameScreenGame::holdForResult(bool &shown)
{
    shown = true;
    // Makes setGame and redraw return early, so the state under the dialog cannot change.
    _busy = true;
    setEnabled(true);
}

void CGameScreenGame::roundCompleteRule()
{
    if (_roundComplete->isVisible() || !resultDue(_roundCompleteCount, _roundCompleteShown))
        return;
    _roundComplete->setGame(_game);
    // The same dialog serves the end of a round and the end of a game; the id tells
    // onRoundCompleteClosed which path to follow.
    _roundComplete->id = G::STATUS_ROUNDCOMPLETED;
    _roundComplete->show();
}

void CGameScreenGame::gameOverRule()
{
    if (_gameOver->isVisible() || !resultDue(_gameOverCount, _gameOverShown))
        return;
    // Both dialogs are filled now, but the round's result is shown first and the game's result
    // opens when that one is closed.
    _gameOver->setGame(_game, _viewerID);
    _roundComplete->setGame(_game);
    _roundComplete->id = G::STATUS_GAMEOVER;
    _roundComplete->show();
}

void CGameScreenGame::gameBreakRule()
{
    if (_gameBreak->isVisible())
        return;
    // A break skips the waiting polls of the other results and opens on the first call.
    holdForResult(_gameBreakShown);
    _gameBreak->setGame(_game);
    _gameBreak->show();
    startResultSound(SOUND_LOSE);
}

// ---- Reports ---------------------------------------------------------------------------------------

void CGameScreenGame::report(int code, std::optional<int> calledID)
{
    if (calledID)
        _calledID = *calledID;
    // There is one slot, so the last report of a drawing replaces earlier ones. The called id
    // travels with it.
    if (_drawing > 0) {
        _pending = Report{ code, calledID };
        return;
    }
    setEventID(code);
}

void CGameScreenGame::flushReport()
{
    if (_drawing > 0 || !_pending)
        return;
    const Report pending = *_pending;
    // Emptied before sending, so that whatever the event sets off finds a free slot and the report
    // is not sent twice.
    _pending.reset();
    // Set again because a later rule in the same drawing may have changed _calledID after this
    // report was stored.
    if (pending.calledID)
        _calledID = *pending.calledID;
    setEventID(pending.code);
}

// ---- Input ----------------------------------------------------------------------------------------

void CGameScreenGame::setEnabled(bool enabled)
{
    // Nothing to do when the state is already right; the hands and the pack keep their own enabled
    // flags, which this does not touch.
    if (enabled == this->enabled())
        return;
    // The base switches the whole screen; the table narrows it to its play area, so name
    // plates, avatars and the dialogs keep taking presses.
    CGameScreenObject::setEnabled(enabled);
    setFiltersChildEvents(false);
    static_cast<CPlayArea *>(_playArea)->setInput(enabled);
}

void CGameScreenGame::buttonPressed(CSimpleButton *button)
{
    // Buttons other than the table's two go the base class's way.
    if (button != _requestButton && button != _passButton) {
        reportButton(button);
        return;
    }
    playClick();
    // A draw by button has no drop point, so the card must fly from the pack's usual start.
    _deal->skip = false;
    // Draw and pass both go out as a move with an empty card; the game state decides which of the
    // two it is.
    _cardSelected = CGamePlayingCard();
    if (button == _requestButton)
        _pack->setEnabled(false); // one draw cannot become a draw and a pass
    button->hide();
    report(CGameEvent::EVENT_PLAYER_CARD_GO);
}

void CGameScreenGame::onHandChanged()
{
    CGamePlayerView *hand = _seats[0].hand;
    // A selection is just remembered, while a played card also closes the hand and the play area.
    if (hand->eventID() == CGameEvent::EVENT_PLAYER_CARD_SELECT) {
        _cardSelected = hand->cardSelected();
    } else if (hand->eventID() == CGameEvent::EVENT_PLAYER_CARD_GO) {
        _cardSelected = hand->cardSelected();
        // Stops a second card from being played before the answer arrives; drawSeats switches the
        // viewer's hand on again.
        hand->setEnabled(false);
        setEnabled(false);
        if (!CMain::soundMute())
            CSoundChannel::create()->play(CSound::effect(SOUND_CALL_A));
        report(CGameEvent::EVENT_PLAYER_CARD_GO);
    }
}

void CGameScreenGame::onPackChanged()
{
    if (_pack->eventID() != CGameEvent::EVENT_PACK_CARD_DOWN)
        return;
    setEnabled(false);
    _pack->setEnabled(false);
    // The point and angle at which the card was let go become the start of the flight in
    // startDealFlight.
    const auto dropped = _pack->cardPosition();
    _deal->skip = true;
    _deal->skipPoint = QPointF(dropped.x, dropped.y);
    _deal->skipRotation = dropped.rotation;
    // Armed here and not by collectRule, so the next snapshot can start the flight even before the
    // state names a collector.
    _deal->collectorID = _viewerID;
    _cardSelected = CGamePlayingCard();
    _requestButton->hide();
    report(CGameEvent::EVENT_PLAYER_CARD_GO);
}

void CGameScreenGame::onSuitChosen()
{
    _suitSelected = _chooseSuit->suit();
    report(CGameEvent::EVENT_PLAYER_SELECTED_SUIT);
}

void CGameScreenGame::onScenePress(const QPointF &scenePos)
{
    // The middle of the table works as a pass only while the pass button is on show and the play
    // area is open.
    if (!isVisible() || !enabled() || !_passButton->isVisible())
        return;
    if (L::contains(L::PASS_AREA, mapFromScene(scenePos)))
        _passButton->doClick();
}

bool CGameScreenGame::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    // Name plates, seat 0's mini plate and the avatars: a press switches the plates.
    for (int seat = 0; seat < 4; ++seat) {
        const SeatViews &views = _seats[seat];
        const bool plate = watched == views.plate;
        // The filter is installed on the small plates of all seats, but just seat 0's answers to a
        // press.
        const bool mini = watched == views.mini && seat == 0;
        const bool avatar = views.avatar && watched == views.avatar;
        if (!plate && !mini && !avatar)
            continue;
        // Other events, such as releases and hovers, go on to the item, which keeps its own
        // reactions.
        if (event->type() != QEvent::GraphicsSceneMousePress)
            return false;
        if (plate)
            onPlatePressed(seat);
        else if (mini)
            onMiniPlatePressed(seat);
        else
            onAvatarPressed(seat);
        return true;
    }
    return CGameScreenObject::sceneEventFilter(watched, event);
}

void CGameScreenGame::onPlatePressed(int seat)
{
    if (!_seats[seat].plate->isVisible())
        return;
    playClick();
    if (seat == 0) {
        // Seat 0's choice runs in steps: 0 is the plate in place, 1 the plate shifted aside, 2 the
        // small plate. Presses on the plate lead 0 to 1 to 2, and a press on the small plate leads
        // back to 0.
        _plateChoice0 = _plateChoice0 == 0 ? 1 : 2;
    } else {
        _plateShown[seat] = false;
    }
    showPlateChoice(seat);
}

void CGameScreenGame::onMiniPlatePressed(int seat)
{
    if (!_seats[seat].mini->isVisible())
        return;
    playClick();
    _plateChoice0 = 0;
    showPlateChoice(seat);
}

void CGameScreenGame::onAvatarPressed(int seat)
{
    // The avatar can just bring the plate back; hiding it is done by pressing the plate.
    if (_seats[seat].plate->isVisible())
        return;
    playClick();
    _plateShown[seat] = true;
    showPlateChoice(seat);
}

void CGameScreenGame::showPlateChoice(int seat)
{
    SeatViews &views = _seats[seat];
    const L::Seat &place = L::SEATS[seat];
    if (seat == 0) {
        // Worked out from the seat's base position each time, so repeated shifts do not add up.
        views.plate->setPos(place.plate + QPointF(_plateChoice0 == 1 ? L::PLATE_SHIFT : 0, 0));
        views.plate->setVisible(_plateChoice0 != 2);
        views.mini->setVisible(_plateChoice0 == 2);
        return;
    }
    views.plate->setVisible(_plateShown[seat]);
    views.mini->setVisible(!_plateShown[seat]);
    // The hand cursor appears only while a press on the avatar would do something.
    views.avatar->setCursor(_plateShown[seat] ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// ---- Results dialogs -----------------------------------------------------------------------------

void CGameScreenGame::onRoundCompleteClosed()
{
    if (_roundComplete->eventID() != CGameEvent::EVENT_CLOSED)
        return;
    _roundComplete->hide();
    if (_roundComplete->id == G::STATUS_ROUNDCOMPLETED) {
        setEnabled(false);
        report(CGameEvent::EVENT_START_GAME);
        // The hold outlasts the dialog for a moment, so snapshots that still describe the finished
        // round are not taken in. A new init cancels this step and clears _busy itself.
        afterDelay(TableTimings::BUSY_CLEAR_MS, [this] {
            _busy = false;
            redraw();
        });
    } else if (_roundComplete->id == G::STATUS_GAMEOVER) {
        _gameOver->show();
        const CGamePlayerPtr viewer = _game.getPlayerByID(_viewerID);
        // A viewer who is not among the players counts as not having won and hears the losing
        // sound.
        const bool won = viewer && viewer->status() == P::STATUS_WIN;
        startResultSound(won ? SOUND_WIN : SOUND_LOSE);
    }
}

void CGameScreenGame::onGameOverClosed()
{
    if (_gameOver->eventID() != CGameEvent::EVENT_CLOSED)
        return;
    // Lets the result sound die away over the next frames. _busy stays set, so the table takes in
    // no further snapshot until init.
    _fadeOn = true;
    setEnabled(false);
    _gameOver->hide();
    report(CGameEvent::EVENT_GAMEOVER);
}

void CGameScreenGame::onGameBreakClosed()
{
    if (_gameBreak->eventID() != CGameEvent::EVENT_CLOSED)
        return;
    setEnabled(false);
    _gameBreak->hide();
    _fadeOn = true;
    report(CGameEvent::EVENT_GAMEBREAK);
}

// ---- Sounds and frames ---------------------------------------------------------------------------

void CGameScreenGame::startResultSound(const QString &name)
{
    if (CMain::soundMute())
        return;
    // Ends a fade still running from an earlier result, which would otherwise turn the new sound
    // down.
    _fadeOn = false;
    _fadeVolume = 1;
    if (_resultSound)
        _resultSound->stop(true);
    else
        _resultSound = new CSoundChannel(this);
    // The channel is reused and may have been left at volume 0 by the last fade.
    _resultSound->setVolume(1);
    _resultSound->play(CSound::effect(name));
}

void CGameScreenGame::stepResultFade()
{
    if (!_fadeOn)
        return;
    if (!isVisible()) {
        // Hidden, the fade cannot go on frame by frame: the sound stops at once.
        if (_resultSound)
            _resultSound->stop(true);
        _fadeOn = false;
        _fadeVolume = 1;
        return;
    }
    const int rate = frameRate();
    // At 60 frames per second the step is 6 / 60 = 0.1, so the sound is gone after about ten
    // frames; the lower bound keeps the volume from going negative.
    _fadeVolume = std::max(0.0, _fadeVolume - (rate > 0 ? FADE_PER_SECOND / rate : FADE_STEP_WITHOUT_RATE));
    if (_resultSound)
        _resultSound->setVolume(CMain::soundMute() ? 0 : _fadeVolume);
    if (_fadeVolume <= 0) {
        _fadeOn = false;
        // Resets the remembered volume alone; the channel stays silent until startResultSound
        // turns it up.
        _fadeVolume = 1;
    }
}

void CGameScreenGame::onFrame()
{
    // Comes before the visibility test because the fade has its own rule for a hidden screen,
    // whereas flights stand still until the table is shown again.
    stepResultFade();
    if (!isVisible())
        return;
    if (_deal->busy && !_deal->move()) {
        // Cleared before the landing is taken in, so the table is already free for a new flight
        // when reports go out from the drawing.
        _deal->busy = false;
        if (_deal->gameNext)
            takeLanded(*_deal->gameNext);
    }
    if (_play->busy && !_play->move()) {
        _play->busy = false;
        if (_play->gameNext)
            takeLanded(*_play->gameNext);
    }
}

void CGameScreenGame::onEngineEvent(const CEngineEvent &event)
{
    if (event.type() != CEngineEvent::SOUND_MUTE)
        return;
    const bool mute = event.data.value(QStringLiteral("soundMute")).toBool();
    // The shuffling view must also be silent while the table is hidden, so both conditions are
    // joined here as in applyMute.
    _shuffling->setMute(!isVisible() || mute);
    _deal->mute = mute;
    _play->mute = mute;
    if (_resultSound)
        _resultSound->setVolume(mute ? 0 : _fadeVolume);
}

void CGameScreenGame::applyMute()
{
    _shuffling->setMute(!isVisible() || CMain::soundMute());
}

int CGameScreenGame::frameRate() const
{
    return scene() ? CFrameClock::NOMINAL_FPS : 60;
}

void CGameScreenGame::setStatusHtml(const QString &html)
{
    // The bare text is kept and the paragraph is added just for display, so storing and showing it
    // again does not nest paragraphs.
    _statusHtml = html;
    _statusLine->setHtml(QStringLiteral("<p class=\"main\">%1</p>").arg(html), STATUS_STYLE);
}

void CGameScreenGame::setSuitIndicator(int suit)
{
    // Remembered even without pictures, so that loadPictures can show the right suit later.
    _suit = suit;
    if (!_picturesLoaded)
        return; // the table shows it again when its pictures come back
    // Values outside 0 to 3 show the picture for no suit, which also keeps the array index in
    // range.
    setCentred(_suitIndicator, packaged(suit >= 0 && suit < 4 ? PICTURE_SUITS[suit] : PICTURE_NO_SUIT),
        QPointF(L::COLUMN_X, L::SUIT_Y));
}

// ---- Show and hide ---------------------------------------------------------------------------------

void CGameScreenGame::loadPictures()
{
    // Must be set before the setSuitIndicator call at the end, which otherwise returns without a
    // picture.
    _picturesLoaded = true;
    setBackground(packaged(PICTURE_BACKGROUND));
    setCentred(_tablePicture, packaged(PICTURE_DESKTOP), L::PILE);
    setCentred(_statusScroll, packaged(PICTURE_STATUS_SCROLL), QPointF(L::COLUMN_X, L::STATUS_SCROLL_Y));
    setCentred(_suitLabel, packaged(CTableDialog::localized(PICTURE_SUIT_LABEL)),
        QPointF(L::COLUMN_X, L::SUIT_LABEL_Y));
    const std::pair<CSimpleButton *, QString> buttons[]
        = { { _requestButton, PICTURE_REQUEST }, { _passButton, PICTURE_PASS } };
    for (const auto &[button, stem] : buttons) {
        // One picture serves both hover and pressed, so it is fetched once.
        const QImage hover = packaged(CTableDialog::localized(stem + QStringLiteral("Hover")));
        button->setFrameImage(
            CSimpleButton::STATE_NORMAL, packaged(CTableDialog::localized(stem + "Normal")));
        button->setFrameImage(CSimpleButton::STATE_HOVER, hover);
        button->setFrameImage(CSimpleButton::STATE_PRESSED, hover);
        button->setFrameImage(
            CSimpleButton::STATE_DISABLED, packaged(CTableDialog::localized(stem + "Disabled")));
    }
    setSuitIndicator(_suit);
}

void CGameScreenGame::releasePictures()
{
    // From here setSuitIndicator records the suit without drawing it, so a released table does not
    // fetch pictures again.
    _picturesLoaded = false;
    clearBackground();
    for (CShownPicture *picture : { _tablePicture, _statusScroll })
        picture->setPicture(QImage());
    for (QGraphicsPixmapItem *picture : { _suitLabel, _suitIndicator })
        picture->setPixmap(QPixmap());
    // Walks the states by number, which needs them to be consecutive from normal to disabled.
    for (CSimpleButton *button : { _requestButton, _passButton })
        for (int state = CSimpleButton::STATE_NORMAL; state <= CSimpleButton::STATE_DISABLED; ++state)
            button->setFrameImage(state, QImage());
}

QVariant CGameScreenGame::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant result = CGameScreenObject::itemChange(change, value);
    // Visibility can change while the constructor is still building, when the shuffling view may
    // not exist yet.
    if (change == ItemVisibleHasChanged && _built)
        applyMute();
    // Done on entering a scene, because a scene event filter can be installed only between items
    // of the same scene and the stage is found through it.
    if (change == ItemSceneHasChanged && scene()) {
        // Presses anywhere on the display: the middle of the table counts as Pass.
        connect(CStage::of(scene()), &CStage::pointerPressed, this, &CGameScreenGame::onScenePress,
            Qt::UniqueConnection);
        // Seat 0 has no avatar, so the null pointer in the list is skipped.
        for (const SeatViews &views : _seats)
            for (QGraphicsItem *item : { static_cast<QGraphicsItem *>(views.plate),
                     static_cast<QGraphicsItem *>(views.mini), static_cast<QGraphicsItem *>(views.avatar) })
                if (item)
                    item->installSceneEventFilter(this);
    }
    return result;
}
