// One whole game at the creator's table against the real local game server, on virtual
// time: the table is polled every second, each of its reports goes out as the client
// engine sends it, the person's own turns are played by pointer presses and drags, and the
// game runs until the game-over dialog is closed.
#include "CDialogChooseSuit.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CGameEvent.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenGame.h"
#include "CRandom.h"
#include "CSimpleButton.h"
#include "CUtils.h"
#include "support/TableScreenFixture.h"

#include <gtest/gtest.h>

using E = CGameEvent;
using G = CGameModel;

namespace {

// Plays both sides of the table. onReport turns a report code into the server request that answers
// it, while act only works the pointer, as a person would. Moves therefore reach the server
// through the reports the table raises, not straight from act, and the reply to a move is not
// shown to the table: its effect appears with the snapshot of a later poll.
class WholeGameTableTest : public TableScreenFixture
{
protected:
    // The running totals of one game, passed by reference to the report handler and the helpers.
    // The main loop ends once over is set.
    struct Course
    {
        int gameID = 0;
        int polls = 0;
        int rounds = 0;
        QMap<int, int> reported; // code -> count
        bool over = false;
        QStringList failures;
        // Replies with a code other than 400, which is the success code here. The total is
        // recorded as a property and never asserted, since refusals are part of normal pacing.
        int refused = 0;
    };

    // Creates a game owned by A, invites the given users one at a time and returns the game ID,
    // which is read from the creation reply.
    int gather(const QStringList &npcs)
    {
        const CReplyText created
            = send(&CEngineServerModelLocal::doCreateGame, { { "hid", hid("A") }, { "ownerID", id("A") } });
        CGameModel model;
        model.restore(created.result().toString());
        for (const QString &npc : npcs) {
            advance(1);
            send(&CEngineServerModelLocal::doInvitePlayer,
                { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", model.gameID() },
                    { "userID", id(npc) } });
        }
        advance(1);
        return model.gameID();
    }

    // Adds the owner's session and the game ID to its own copy of data, so callers pass only what
    // is special to the operation.
    void request(Course &course, void (CEngineServerModelLocal::*op)(const QVariantMap &), QVariantMap data)
    {
        data["hid"] = hid("A");
        data["gameID"] = course.gameID;
        const CReplyText reply = send(op, data);
        // The server paces the computer opponents and refuses a move asked for too soon; the
        // repeat of the pending report on the next identical snapshot asks again.
        if (reply.errorID() != 400)
            ++course.refused;
    }

    // What the client engine does with each report of the table.
    void onReport(Course &course)
    {
        const int code = screen->eventID();
        ++course.reported[code];
        const int owner = id("A");
        if (code == E::EVENT_START_GAME) {
            const CReplyText reply = send(&CEngineServerModelLocal::doStartGame,
                { { "hid", hid("A") }, { "ownerID", owner }, { "gameID", course.gameID } });
            // A started game goes through init() before setGame, as at the beginning of the test.
            // A refused start leaves the table as it was.
            if (reply.errorID() == 400) {
                CGameModel next;
                next.restore(reply.result().toString(), owner);
                screen->init().setGame(next, owner);
            }
            return;
        }
        // A broken game stops the loop too; the check on EVENT_GAMEOVER at the end of the test
        // tells the two endings apart.
        if (code == E::EVENT_GAMEOVER || code == E::EVENT_GAMEBREAK) {
            course.over = true;
            return;
        }
        using M = CEngineServerModelLocal;
        // Stays null only for codes that the default branch returns on, so request never receives
        // a null operation.
        void (M::*op)(const QVariantMap &) = nullptr;
        QVariantMap data;
        switch (code) {
        case E::EVENT_REQUEST_DISTRIBUTION:
            op = &M::doRequestCardsDistribution;
            data = { { "ownerID", owner } };
            // Counts requests, not deals: a distribution that is refused and asked for again adds
            // one each time.
            ++course.rounds;
            break;
        case E::EVENT_PLAYER_CARD_REQUEST:
            op = &M::doRequestCard;
            // For the opponents' moves the owner does the asking and userID names the player the
            // table called. The person's own card and suit go out with the owner as userID.
            data = { { "ownerID", owner }, { "userID", screen->calledID() } };
            break;
        case E::EVENT_REQUEST_CALL_NPC:
            op = &M::doRequestCallNPC;
            data = { { "ownerID", owner }, { "userID", screen->calledID() } };
            break;
        case E::EVENT_REQUEST_SET_SUIT_NPC:
            op = &M::doRequestSuitNPC;
            data = { { "ownerID", owner }, { "userID", screen->calledID() } };
            break;
        case E::EVENT_PLAYER_CARD_GO:
            op = &M::doCall;
            data = { { "userID", owner }, { "card", screen->cardSelected().hash() } };
            break;
        case E::EVENT_PLAYER_SELECTED_SUIT:
            op = &M::doSetSuit;
            data = { { "userID", owner }, { "suit", screen->suitSelected() } };
            break;
        default:
            return;
        }
        // The trigger is reset before the operation is sent. Both calls go through request, so one
        // report can add up to two to refused.
        request(course, &M::doResetTrigger, {});
        request(course, op, data);
    }

    // The person at the table: plays the first card it may lay, else draws, else passes;
    // names a suit; closes the results dialogs.
    void act()
    {
        // The chooser and the dialogs are looked at before the cards, and each branch returns, so
        // one call makes at most one action and the next poll sees its outcome.
        if (screen->suitChooser()->isVisible()) {
            w.click(QPointF(400 + 45, 225 + 45));
            return;
        }
        if (screen->roundCompleteDialog()->isVisible()) {
            w.click(QPointF(400, 225 + 90));
            return;
        }
        if (screen->gameOverDialog()->isVisible()) {
            w.click(QPointF(400, 225 + 115));
            return;
        }
        // With neither button showing it is not the person's turn to act, and the call does
        // nothing.
        if (!screen->requestButton()->isVisible() && !screen->passButton()->isVisible())
            return;
        for (CGamePlayingCardView *card : screen->handView(0)->cards()) {
            if (!card->card().enabled())
                continue;
            // Mapped from a point inside the card, so the press lands on it wherever the hand has
            // placed it.
            const QPointF from = card->mapToScene(QPointF(30, 46));
            w.press(from);
            // The drag first goes 40 units up from the press, then on to (285, 225), where the
            // card is let go.
            w.move(from + QPointF(0, -40));
            w.move(QPointF(285, 225));
            w.release(QPointF(285, 225));
            return;
        }
        // Reached only when no card in the hand is enabled. The same point serves for drawing and
        // for passing, whichever button is showing.
        w.click(QPointF(665, 415));
    }
};

TEST_F(WholeGameTableTest, CreatorsTablePlaysAWholeGameToTheGameOverDialog)
{
    // Both sources of random numbers get a fixed seed, so that what is drawn from them repeats
    // from run to run.
    const CRandom::Scope seeded(20261227);
    CUtils::setSeed(20261227);
    Course course;
    course.gameID = gather({ "N1", "N2", "N3" });
    // Connected before the first snapshot is set, so a report raised while the table takes it in
    // is answered as well.
    QObject::connect(screen, &CGameScreenGame::changed, screen, [&] { onReport(course); });
    const CReplyText started = send(&CEngineServerModelLocal::doStartGame,
        { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", course.gameID } });
    ASSERT_EQ(started.errorID(), 400);
    CGameModel first;
    first.restore(started.result().toString(), id("A"));
    screen->init().setGame(first, id("A"));

    // Keeps a stuck game from running for ever: 20000 polls of 1000 ms are about five and a half
    // hours of virtual time.
    constexpr int MAX_POLLS = 20000;
    while (!course.over && course.polls < MAX_POLLS && course.failures.isEmpty()) {
        ++course.polls;
        // The order matters: timers and frames run first and may raise reports, then the fresh
        // snapshot is offered, and only then does the person act on what the table shows.
        elapse(1000);
        advance(1);
        offer("A", course.gameID);
        act();
    }
    EXPECT_TRUE(course.failures.isEmpty()) << course.failures.join('\n').toStdString();
    ASSERT_TRUE(course.over) << "after " << course.polls << " polls";
    EXPECT_GE(course.rounds, 1);
    // Proves that the game ran through deals, opponents' moves and the person's own cards. Naming
    // a suit is not demanded here.
    for (int code : { E::EVENT_REQUEST_DISTRIBUTION, E::EVENT_PLAYER_CARD_REQUEST, E::EVENT_REQUEST_CALL_NPC,
             E::EVENT_PLAYER_CARD_GO, E::EVENT_GAMEOVER })
        EXPECT_GT(course.reported.value(code), 0) << code;
    // The stored status has to agree with what the table reported.
    EXPECT_EQ(column(course.gameID, "status").toInt(), G::STATUS_GAMEOVER);
    RecordProperty("polls", course.polls);
    RecordProperty("rounds", course.rounds);
    RecordProperty("refused", course.refused);
}

} // namespace
