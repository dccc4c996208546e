#pragma once

#include "CGameModel.h"
#include "CGamePlayingCard.h"
#include "CGameScreenObject.h"
#include "CSoundChannel.h"

#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class CAvatarView;
class CCallingCardModel;
class CDialogChooseSuit;
class CDialogGameBreak;
class CDialogGameOver;
class CDialogRoundComplete;
class CDistributionCardModel;
class CEngineEvent;
class CGameDesktopView;
class CGamePackPlayingCardsView;
class CGamePackShufflingView;
class CGamePlayerView;
class CPlayerInfoBox;
class CPlayerInfoBoxMini;
class CSimpleButton;
class CTableText;
class CShownPicture;
class QGraphicsPixmapItem;

// The table: one game as the latest snapshot of the server describes it, two to four
// seats around the pile, the pack, the suit in force, a status line and the Request card
// and Pass buttons. Dealt and played cards fly; the results dialogs and the suit chooser
// stand over it.
//
// It sends nothing. It reports by eventID() and changed() what is to be asked of the
// server, with calledID(), cardSelected() and suitSelected() holding the details: every
// table reports its own person's plays, draws, passes and suits; the table of the game's
// creator also asks for every deal, for the next card after a reshuffle, and for every
// draw, move and suit of the computer opponents. While the server has not moved on, each
// identical snapshot repeats the pending report once.
//
// A snapshot passes three gates: busy (a results dialog holds the table), the flights (a
// card is flying; the snapshot that started the flight is drawn when it lands), and the
// text comparison (a changed state is drawn, an unchanged one repeats its reports).
class CGameScreenGame : public CGameScreenObject
{
    Q_OBJECT
public:
    explicit CGameScreenGame(QGraphicsItem *parent = nullptr);
    ~CGameScreenGame() override;

    // Prepares the table for another game: an empty state waiting to be drawn, no flight,
    // no shuffle wait, sightings counted afresh, not busy. Delayed steps started before
    // do nothing any more. calledID, cardSelected and suitSelected stay.
    CGameScreenGame &init();
    // Offers the latest game record, the viewer first, and the viewer's id.
    void setGame(const CGameModel &game, int userID);
    // Repaints every card so that a new card back shows at once.
    void updateCards();

    int calledID() const { return _calledID; }
    const CGamePlayingCard &cardSelected() const { return _cardSelected; }
    int suitSelected() const { return _suitSelected; }

    // Pointer input of the play area alone: hands, pack, suit indicator and buttons.
    void setEnabled(bool enabled) override;

    // ---- What a test or the gallery reads -----------------------------------------------------
    const CGameModel &game() const { return _game; }
    bool busy() const { return _busy; }
    QString statusText() const { return _statusHtml; }
    CGamePlayerView *handView(int seat) const { return _seats[seat].hand; }
    CAvatarView *avatarView(int seat) const { return _seats[seat].avatar; }
    CPlayerInfoBox *namePlate(int seat) const { return _seats[seat].plate; }
    CPlayerInfoBoxMini *miniPlate(int seat) const { return _seats[seat].mini; }
    CGamePackPlayingCardsView *packView() const { return _pack; }
    CGameDesktopView *pileView() const { return _pile; }
    CGamePackShufflingView *shufflingView() const { return _shuffling; }
    CSimpleButton *requestButton() const { return _requestButton; }
    CSimpleButton *passButton() const { return _passButton; }
    CDialogChooseSuit *suitChooser() const { return _chooseSuit; }
    CDialogRoundComplete *roundCompleteDialog() const { return _roundComplete; }
    CDialogGameOver *gameOverDialog() const { return _gameOver; }
    CDialogGameBreak *gameBreakDialog() const { return _gameBreak; }
    CDistributionCardModel *dealFlight() const { return _deal.get(); }
    CCallingCardModel *playFlight() const { return _play.get(); }
    CSoundChannel *resultSound() const { return _resultSound; }

    // The places of the pointer that mean something at the table.
    static QRectF passArea();
    static QRectF dropZone();
    static QRectF packTargetArea();

protected:
    void loadPictures() override;
    void releasePictures() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;
    void buttonPressed(CSimpleButton *button) override;

private:
    struct SeatViews
    {
        CGamePlayerView *hand = nullptr;
        CAvatarView *avatar = nullptr;
        CPlayerInfoBox *plate = nullptr;
        CPlayerInfoBoxMini *mini = nullptr;
        // The player text the seat was last drawn from.
        QString drawnPlayer;
    };
    struct Report
    {
        int code;
        std::optional<int> calledID;
    };
    enum class Wait
    {
        Marked, // the shuffle wait of a redraw
        Repeated // one more step for an identical snapshot
    };

    void buildViews();
    void buildSeat(int seat);

    // ---- Taking in a state ----------------------------------------------------------------------
    bool startDealFlight(const CGameModel &game);
    bool startPlayFlight(const CGameModel &game);
    void takeInChanged(const CGameModel &game, int userID);
    void redraw();
    void drawSeats(const std::array<int, 4> &seats);
    void applyStateRules();
    void react();
    void takeLanded(const CGameModel &next);

    // ---- The rules' pieces ------------------------------------------------------------------------
    int seatOfIndex(int index) const;
    int collectorIndex() const;
    CGamePlayerPtr player(int index) const;
    bool isViewer(const CGamePlayerPtr &player) const;
    bool isOwnerTable() const;
    bool isNpcAtOwnerTable(const CGamePlayerPtr &player) const;
    void collectRule(int index);
    QString collectText(const CGamePlayerPtr &collector) const;
    QString textWithName(const QString &key, const CGamePlayerPtr &player) const;
    void startShuffleWait(int status, int index, Wait wait);
    void shuffleWaitEnded(int status, int index, Wait wait);
    void roundCompleteRule();
    void gameOverRule();
    void gameBreakRule();
    bool resultDue(int &polls, bool &shown);
    void holdForResult(bool &shown);

    // ---- Reports --------------------------------------------------------------------------------
    // To report for a player: calledID becomes that player's id, then the code is reported.
    // Inside a redraw the report waits until the redraw is over, so that a redraw nested in
    // the owner's handling of it cannot overwrite it.
    void report(int code, std::optional<int> calledID = std::nullopt);
    void flushReport();
    template <class Step> void afterDelay(int ms, Step step);

    // ---- Input, results and sounds ----------------------------------------------------------
    void onHandChanged();
    void onPackChanged();
    void onSuitChosen();
    void onRoundCompleteClosed();
    void onGameOverClosed();
    void onGameBreakClosed();
    void onScenePress(const QPointF &scenePos);
    void onPlatePressed(int seat);
    void onMiniPlatePressed(int seat);
    void onAvatarPressed(int seat);
    void showPlateChoice(int seat);
    void onFrame();
    void onEngineEvent(const CEngineEvent &event);
    void startResultSound(const QString &name);
    void stepResultFade();
    void applyMute();
    void setStatusHtml(const QString &html);
    void setSuitIndicator(int suit);
    int frameRate() const;

    CGameModel _game;
    int _viewerID = 0;
    int _calledID = 0;
    CGamePlayingCard _cardSelected;
    int _suitSelected = -1;
    bool _busy = false;
    bool _waiting = false;
    bool _shuffleWait = false;
    bool _roundCompleteShown = false;
    bool _gameOverShown = false;
    bool _gameBreakShown = false;
    int _roundCompleteCount = 0;
    int _gameOverCount = 0;
    // Renewed by init(): a delayed step of an older generation does nothing.
    quint64 _generation = 0;
    int _drawing = 0;
    std::optional<Report> _pending;
    bool _askRequest = false;
    bool _askPass = false;
    bool _askShuffling = false;
    QString _statusHtml;
    int _suit = -1;

    // Plate choices, kept for the table's lifetime: seat 0 cycles 0 (at its place), 1
    // (moved right), 2 (mini plate); seats 1 to 3 show the name plate or the mini plate.
    int _plateChoice0 = 0;
    std::array<bool, 4> _plateShown{ true, true, true, true };

    QPointer<CSoundChannel> _resultSound;
    bool _fadeOn = false;
    double _fadeVolume = 1;

    std::array<SeatViews, 4> _seats;
    QGraphicsObject *_playArea = nullptr;
    CShownPicture *_tablePicture = nullptr;
    CShownPicture *_statusScroll = nullptr;
    QGraphicsPixmapItem *_suitIndicator = nullptr;
    QGraphicsPixmapItem *_suitLabel = nullptr;
    CGameDesktopView *_pile = nullptr;
    CGamePackPlayingCardsView *_pack = nullptr;
    CSimpleButton *_requestButton = nullptr;
    CSimpleButton *_passButton = nullptr;
    CTableText *_statusLine = nullptr;
    CGamePackShufflingView *_shuffling = nullptr;
    CDialogChooseSuit *_chooseSuit = nullptr;
    CDialogRoundComplete *_roundComplete = nullptr;
    CDialogGameOver *_gameOver = nullptr;
    CDialogGameBreak *_gameBreak = nullptr;
    std::unique_ptr<CDistributionCardModel> _deal;
    std::unique_ptr<CCallingCardModel> _play;
    bool _picturesLoaded = false;
    bool _built = false;
};
