// The host of a LAN game is killed mid-round: the person at the table gets the
// server-unavailable box, again after OK while the host stays down, and the application
// carries on.
#include "CClientMessage.h"
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CGameView.h"
#include "CScreenNames.h"
#include "support/LanFixture.h"
#include "support/LanSteps.h"
#include "support/Steps.h"

using LanHostKilledTest = LanTest::LanFixture;
using N = CScreenNames;

TEST_F(LanHostKilledTest, AHostKilledMidRoundShowsTheServerUnavailableBoxAndNothingCrashes)
{
    chooseTheHost();
    registerOnTheHost();
    joinTheHost();
    // The round is under way: the deal is out, and this person has made a move after one
    // of the host's.
    ASSERT_TRUE(LanSteps::playToTheRoundsResults(
        *app, *person, [&](int) { return !host->said(QStringLiteral("MOVED")); }, 120000));
    ASSERT_TRUE(host->running());
    host->kill();

    CGameMessageBox *box = waitForBox(30000);
    ASSERT_NE(box, nullptr) << "no box after the host went down";
    // Where the log stood when OK closed the box: on real time the poll that follows can
    // fail and bring the box back before the dismissal's own step ends.
    qsizetype closedAt = -1;
    const QMetaObject::Connection closing = QObject::connect(box, &QGraphicsObject::visibleChanged, box, [&] {
        if (!box->isVisible() && closedAt < 0)
            closedAt = app->log().size();
    });
    ASSERT_TRUE(Steps::dismissMessage(*app, *person));
    QObject::disconnect(closing);
    ASSERT_GE(closedAt, 0);
    EXPECT_EQ(box->eventID(), CGameEvent::EVENT_SERVER_UNAVAILABLE);

    // The poll resumes after OK and fails again while the host is down.
    box = waitForBox(30000);
    ASSERT_NE(box, nullptr) << "the poll did not resume after OK";
    // Between the two boxes: a request of one of the polls whose gates OK opened (the
    // table's snapshot or the chat, whichever ticks first), and the failure that brought
    // the box back.
    QList<int> requests;
    int failures = 0;
    for (qsizetype i = closedAt; i < app->log().size(); ++i) {
        const PlayedApp::Entry &e = app->log()[i];
        if (e.isRequest() && failures == 0)
            requests << e.msgID;
        failures += e.msgID == CClientMessage::MSG_SERVER_ERROR && e.errorID() == 403;
    }
    EXPECT_TRUE(!requests.isEmpty() && failures > 0) << "after OK: "
                                                     << QStringList([&] {
                                                            QStringList ids;
                                                            for (int id : requests)
                                                                ids << QString::number(id);
                                                            return ids;
                                                        }())
                                                            .join(' ')
                                                            .toStdString();
    ASSERT_TRUE(Steps::dismissMessage(*app, *person));
    EXPECT_EQ(box->eventID(), CGameEvent::EVENT_SERVER_UNAVAILABLE);

    app->advance(2000);
    EXPECT_TRUE(app->running());
    EXPECT_TRUE(app->view()->isVisible());
    EXPECT_EQ(app->currentScreen(), N::GAME_SCREEN_GAME);
}
