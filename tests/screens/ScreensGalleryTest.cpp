// Every lobby screen of this folder in Russian and in English, filled with what the local
// game server answers for a small world of people and the roster's computer opponents,
// drawn into screens-gallery-2.png in the build directory for a person to look at.
#include "CAvatarImageFactory.h"
#include "CClientMessage.h"
#include "CDateUtils.h"
#include "CGameModel.h"
#include "CGameScreenInfo.h"
#include "CGameScreenJoinGame.h"
#include "CGameScreenLoadGame.h"
#include "CGameScreenRating.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenSelectGame.h"
#include "CGameTools.h"
#include "CImage.h"
#include "CResourceNames.h"
#include "CServerGameModel.h"
#include "CServerQuery.h"
#include "CUtils.h"
#include "CWidgetKit.h"
#include "server/support/CServerFixture.h"
#include "support/ScreenStage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <functional>

namespace {

using M = CEngineServerModelLocal;

// Builds the small world that the gallery draws. The helpers send requests as one of the
// registered people, read the reply text and restore models from it, so the screens are filled
// from server replies and not from hand-made objects. The helpers change the same server state, so
// the order in which the test calls them matters.
class ScreensGalleryTest : public CServerFixture
{
protected:
    // The order is fixed: the server starts from the roster text, then the accounts are
    // registered, and the history comes last because its rows need ids from both. If the roster
    // can't be opened, the fatal assertion ends the set-up and the test body doesn't run.
    void SetUp() override
    {
        CServerFixture::SetUp();
        ScreenPackage::boot();
        QFile roster(QStringLiteral(KESTRUM_SOURCE_DIR "/assets/npc.xml"));
        ASSERT_TRUE(roster.open(QIODevice::ReadOnly));
        start(QString::fromUtf8(roster.readAll()));
        for (const auto &[login, name] :
            std::initializer_list<std::pair<QString, QString>>{ { "olga", QStringLiteral("Ольга") },
                { "boris", "Boris" }, { "anna", QStringLiteral("Анна") }, { "mike", "Mike" } })
            people[login] = registerUser(login, "secret", name);
        seedHistory();
    }

    // Past games of the people and opponents, as the server keeps them after play.
    void seedHistory()
    {
        // Totals over both game kinds; the insert below splits them into the 2 and 3 columns. The
        // rows refer to opponents 0 to 2, so the roster must hold at least three.
        struct History
        {
            int uid;
            int started;
            int wins;
            double rating;
        };
        const QList<CGameUserEntity> &npcs = M::npcList();
        const History rows[] = {
            { npcs.at(1).id, 41, 22, 38.6 },
            { people["olga"].id, 30, 17, 31.2 },
            { npcs.at(2).id, 27, 12, 24.9 },
            { people["boris"].id, 19, 8, 16.4 },
            { npcs.at(0).id, 12, 4, 9.8 },
        };
        // The 2 columns take the halves rounded down and the 3 columns take the rest, so the sums
        // stay exact. With 41 started and 22 won, the 2 columns get 20 started, 19 finished, 11
        // won and 8 lost, and the 3 columns get 21 started, 21 finished and 11 won. One game of
        // the 2 kind is left unfinished in each row.
        for (const History &h : rows)
            exec("INSERT OR REPLACE INTO gamerating (uid, time_last_played, games_2_started, "
                 "games_2_finished, "
                 "games_2_wins, games_2_loses, games_3_started, games_3_finished, games_3_wins, rating) "
                 "VALUES (:u, :t, :s2, :f2, :w2, :l2, :s3, :f3, :w3, :r)",
                { { ":u", h.uid }, { ":t", sqlTime(-3600) }, { ":s2", h.started / 2 },
                    { ":f2", h.started / 2 - 1 }, { ":w2", h.wins / 2 },
                    { ":l2", h.started / 2 - 1 - h.wins / 2 }, { ":s3", h.started - h.started / 2 },
                    { ":f3", h.started - h.started / 2 }, { ":w3", h.wins - h.wins / 2 },
                    { ":r", h.rating } });
    }

    // Takes the server operation as a member pointer, so one helper serves every request, and
    // parses the message of the reply.
    CReplyText send(void (M::*op)(const QVariantMap &), const QVariantMap &data)
    {
        return CReplyText::read(call(op, data).msg);
    }
    // Adds the person's hid and id to the request. The idKey says which role the person has in it:
    // under "ownerID" the "userID" key stays free for someone else, such as the player being
    // invited. The login must be a registered one, because operator[] on the map would insert an
    // empty account for an unknown name.
    QVariantMap as(const QString &login, const QString &idKey, QVariantMap more = {})
    {
        more["hid"] = people[login].hid;
        more[idKey] = people[login].id;
        return more;
    }
    static QString text(const CReplyText &reply) { return reply.result().toString(); }

    // The created game of olga, with two people asking to join and one opponent invited.
    CGameModel createdGame()
    {
        // Only the id of this first reply is used later. The model is a copy from before the
        // others joined, so it can't show them.
        const CReplyText created = send(&M::doCreateGame, as("olga", "ownerID"));
        CGameModel game;
        game.restore(text(created), people["olga"].id);
        const int gid = game.gameID();
        for (const QString login : { "boris", "anna" })
            send(&M::doJoinGame, as(login, "userID", { { "gameID", gid } }));
        send(&M::doInvitePlayer,
            as("olga", "ownerID", { { "gameID", gid }, { "userID", M::npcList().at(1).id } }));
        send(&M::doInvitePlayer,
            as("olga", "ownerID", { { "gameID", gid }, { "userID", people["anna"].id } }));
        // Asks for the game again after the requests, so that the returned model includes the
        // people who joined and the invited players. With an empty list value(0) gives an empty
        // string, and the player count checked in the test would then show the failure.
        const QString list = text(send(&M::doGetListInvitingGames, as("olga", "ownerID")));
        CGameModel current;
        current.restore(CGameTools::splitList(list, CGameTools::SEPARATOR_GAMES).value(0), people["olga"].id);
        return current;
    }

    // The limit of 5 equals the number of rows written by seedHistory, and the test expects
    // exactly that many entries back.
    QList<CGameUserEntity> ratingList()
    {
        const QString list = text(send(&M::doGetRatingList, as("olga", "userID", { { "limit", 5 } })));
        QList<CGameUserEntity> users;
        for (const QString &entry : CGameTools::splitList(list, CGameTools::SEPARATOR_RATINGS)) {
            CGameUserEntity user;
            user.restore(entry);
            users << user;
        }
        return users;
    }

    // A game anna gathers: an opponent invited, mike invited, boris asking to join.
    QList<CGameModel> openGames()
    {
        const CReplyText created = send(&M::doCreateGame, as("anna", "ownerID"));
        CGameModel game;
        game.restore(text(created));
        const int gid = game.gameID();
        for (const QString login : { "mike", "boris" })
            send(&M::doJoinGame, as(login, "userID", { { "gameID", gid } }));
        send(&M::doInvitePlayer,
            as("anna", "ownerID", { { "gameID", gid }, { "userID", M::npcList().at(4).id } }));
        send(&M::doInvitePlayer,
            as("anna", "ownerID", { { "gameID", gid }, { "userID", people["mike"].id } }));
        // The list is requested as boris, so it depends on what he has asked to join. It holds
        // olga's game as well as anna's only if createdGame ran before this.
        const QString list = text(send(&M::doGetListAvailableGames, as("boris", "ownerID")));
        QList<CGameModel> games;
        for (const QString &entry : CGameTools::splitList(list, CGameTools::SEPARATOR_GAMES)) {
            CGameModel g;
            // Restored with the id of boris, the same person the Join screen is later given.
            g.restore(entry, people["boris"].id);
            if (g.status() == CGameModel::STATUS_INVITING)
                games << g;
        }
        return games;
    }

    // Reads the server's own snapshot from the database instead of a reply, because
    // playAndBreakOff needs the current action, status and caller to choose its next request.
    CServerGameModel stored(int gameID)
    {
        CServerGameModel game;
        game.restore(scalar("SELECT snapshot FROM games WHERE id = :g", { { ":g", gameID } }).toString());
        return game;
    }

    // mike plays a game against opponents for a few requests, as the clients would ask
    // for them, then breaks it off; the server keeps it for a later restore.
    void playAndBreakOff(const QList<int> &opponents, int requests)
    {
        const CReplyText created = send(&M::doCreateGame, as("mike", "ownerID"));
        CGameModel game;
        game.restore(text(created));
        const int gid = game.gameID();
        // The opponents are invited before the start request, one request for each.
        for (int npc : opponents)
            send(&M::doInvitePlayer, as("mike", "ownerID", { { "gameID", gid }, { "userID", npc } }));
        send(&M::doStartGame, as("mike", "ownerID", { { "gameID", gid } }));
        // The count is an upper limit. The loop usually has a reason to stop earlier, at the last
        // branch, but it can't run on without end if that branch is not reached.
        for (int i = 0; i < requests; ++i) {
            // Taken before the requests of this pass; the branches below judge the game by this
            // state and not by what doResetTrigger may change.
            const CServerGameModel g = stored(gid);
            advance(6);
            send(&M::doResetTrigger, as("mike", "userID", { { "gameID", gid } }));
            // Must be tested before the next branch, which also accepts shuffling: a completed
            // round asks for a new distribution, while any other shuffling state asks for a card.
            if (g.actionID == CGameModel::ACTION_SHUFFLING && g.status == CGameModel::STATUS_ROUNDCOMPLETED) {
                send(&M::doRequestCardsDistribution, as("mike", "ownerID", { { "gameID", gid } }));
            } else if (g.actionID == CGameModel::ACTION_COLLECT
                || g.actionID == CGameModel::ACTION_SHUFFLING) {
                // Read from the table at this point, after the trigger request, so the card is
                // requested for the player the server now names as collecting.
                const int collecting
                    = scalar("SELECT uid_collecting FROM games WHERE id = :g", { { ":g", gid } }).toInt();
                send(&M::doRequestCard,
                    as("mike", "ownerID", { { "gameID", gid }, { "userID", collecting } }));
            } else if (g.actionID == CGameModel::ACTION_CALL && g.seat(g.caller)->id != people["mike"].id) {
                // When the caller is an opponent, mike as owner sends the request that makes it
                // act, naming the opponent in "userID". When the caller is mike himself, the
                // condition fails and the chain ends in the break.
                send(&M::doRequestCallNPC,
                    as("mike", "ownerID", { { "gameID", gid }, { "userID", g.seat(g.caller)->id } }));
            } else if (g.actionID == CGameModel::ACTION_REQUEST_SUIT
                && g.seat(g.caller)->id != people["mike"].id) {
                send(&M::doRequestSuitNPC,
                    as("mike", "ownerID", { { "gameID", gid }, { "userID", g.seat(g.caller)->id } }));
            } else {
                break; // mike's own turn: he breaks off here
            }
        }
        // Sent however the loop ended, by the break or by the request limit.
        send(&M::doLeftGame, as("mike", "userID", { { "gameID", gid } }));
        advance(3600);
    }

    // Each entry is a JSON object with the save time and the game, and the game is itself a
    // serialized string restored in a second step. Entries that can't be parsed are skipped, so a
    // loss shows up in the test as a count other than 2.
    QList<CSavingGameEntry> savedGames()
    {
        const QString list = text(send(&M::doGetListSavedGames, as("mike", "ownerID")));
        QList<CSavingGameEntry> entries;
        for (const QString &entry : CGameTools::splitList(list, CGameTools::SEPARATOR_GAMES)) {
            QJsonObject o;
            if (!CGameTools::readObject(entry, o))
                continue;
            CSavingGameEntry saved;
            saved.time_saved = CDateUtils::fromDateText(o.value("time_saved").toString());
            saved.game.restore(o.value("game").toString(), people["mike"].id);
            entries << saved;
        }
        return entries;
    }

    // The roster's pictures are files beside the program; the avatar cache loads them
    // from the event loop, trying its places one after another without waiting between.
    static void loadAvatars()
    {
        CImage::setApplicationDirectory(QStringLiteral(KESTRUM_OUTPUT_DIR));
        // This setting is static and outlives the helper, so the default delay is put back at the
        // end.
        CImage::setRetryDelay(0);
        QStringList sources;
        for (const CGameUserEntity &npc : M::npcList()) {
            // Asks for each picture once so that its loading begins; the returned image is not
            // needed here.
            CAvatarImageFactory::getImage(npc.avatar);
            sources << npc.avatar;
        }
        QElapsedTimer guard;
        guard.start();
        // An empty serialized image counts as not loaded yet, so the wait goes on until each
        // source gives a non-empty one.
        auto loaded = [&] {
            for (const QString &src : sources)
                if (CAvatarImageFactory::serializeImage(src).isEmpty())
                    return false;
            return true;
        };
        // Events must be processed here, since a plain sleep would never let the loads finish.
        // After 10 seconds the wait ends without failing the test, and the sheet is drawn with
        // whatever has arrived.
        while (!loaded() && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        CImage::setRetryDelay(CImage::DEFAULT_RETRY_DELAY);
    }

    // Accounts by login, filled in SetUp; the helpers take the id and hid of each request from
    // here.
    QMap<QString, Account> people;
};

// One row of the sheet: a caption, a screen factory and an optional action.
struct Tile
{
    QString title;
    // Called once for each language after that language is set, so it has to create a new screen
    // every time and not hand out a shared one.
    std::function<QGraphicsItem *()> build;
    // What a person does on the shown screen before it is drawn.
    std::function<void(ScreenStage &)> act = {};
};

// Gathers all data first, checking the counts so that an empty screen can't pass unnoticed, then
// draws each screen twice. The steps build on each other: openGames needs the game from
// createdGame, and savedGames needs both games that mike broke off.
TEST_F(ScreensGalleryTest, WritesEveryScreenInBothLanguages)
{
    const CGameModel created = createdGame();
    ASSERT_GE(created.countPlayers(), 3);
    const QList<CGameUserEntity> rating = ratingList();
    ASSERT_EQ(rating.size(), 5);
    const QList<CGameModel> open = openGames();
    ASSERT_EQ(open.size(), 2); // anna's, and olga's that boris asked to join
    // Seeded right before the played games, so that random draws made from here on start from the
    // same point in each run.
    CUtils::setSeed(7);
    const QList<CGameUserEntity> &npcs = M::npcList();
    // A game with three opponents and one with a single opponent give the saved list two entries
    // of different size.
    playAndBreakOff({ npcs.at(2).id, npcs.at(5).id, npcs.at(6).id }, 80);
    playAndBreakOff({ npcs.at(3).id }, 80);
    const QList<CSavingGameEntry> saved = savedGames();
    ASSERT_EQ(saved.size(), 2);
    loadAvatars();

    // The factories capture the lists above by reference, which holds because they are called only
    // within this test.
    const QList<Tile> tiles = {
        { "Game choice", [] { return new CGameScreenSelectGame(); } },
        { "Team",
            [&] {
                auto *screen = new CGameScreenRecruit();
                screen->setGame(created);
                return screen;
            },
            [](ScreenStage &stage) {
                // On to a computer opponent, with a picture and a description of its own.
                stage.click({ 730, 150 });
                stage.click({ 730, 150 });
            } },
        { "Rating",
            [&] {
                auto *screen = new CGameScreenRating();
                screen->setPlayers(rating);
                return screen;
            } },
        { "Join",
            [&] {
                auto *screen = new CGameScreenJoinGame();
                screen->setGames(open, people["boris"].id);
                return screen;
            } },
        { "Player card",
            [&] {
                auto *screen = new CGameScreenInfo();
                // The screen gets a pointer into the rating list, which is const and outlives
                // every screen shown.
                screen->setPlayer(&rating.first());
                return screen;
            } },
        { "Saved games",
            [&] {
                auto *screen = new CGameScreenLoadGame();
                screen->setSavingGames(saved);
                return screen;
            } },
    };

    constexpr qreal SCALE = 0.5;
    constexpr int TILE_W = 400, TILE_H = 225, GAP = 16, CAPTION = 26;
    const int columns = 2;
    const int rows = int(tiles.size());
    // Each cell is followed by a gap, and one more gap comes first. With 2 columns and 6 rows that
    // is 16 + 2 * 416 = 848 wide and 16 + 6 * 267 = 1618 high.
    QImage sheet(
        GAP + columns * (TILE_W + GAP), GAP + rows * (TILE_H + CAPTION + GAP), QImage::Format_ARGB32);
    sheet.fill(QColor(0x1E, 0x1A, 0x16));
    QPainter painter(&sheet);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, 17));

    const QString tileDir = QStringLiteral(KESTRUM_BINARY_DIR "/screens-gallery-2");
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString lang = column == 0 ? QStringLiteral("ru") : QStringLiteral("en");
            // Set before the screen is built, so that the screen is created and shown in this
            // language.
            ScreenPackage::useLanguage(lang);
            // A new stage for each picture, so no clicks or items carry over from the previous
            // one.
            ScreenStage stage;
            QGraphicsItem *screen = tiles.at(row).build();
            stage.show(screen);
            if (tiles.at(row).act)
                tiles.at(row).act(stage);
            const QImage shot = stage.render(SCALE * 2);
            // Each screen also at full size, for a closer look.
            QDir().mkpath(tileDir);
            // The name joins the row number and the language, so the Team screen in Russian
            // becomes 1-ru.png.
            stage.render(2).save(tileDir + QStringLiteral("/%1-%2.png").arg(row).arg(lang));
            // The second column starts at 16 + 416 = 432 and the second row at 16 + 267 = 283.
            const int x = GAP + column * (TILE_W + GAP);
            const int y = GAP + row * (TILE_H + CAPTION + GAP);
            painter.setPen(QColor(0xF3, 0xE6, 0xC4));
            painter.drawText(QRect(x, y, TILE_W, CAPTION - 4), Qt::AlignLeft | Qt::AlignVCenter,
                tiles.at(row).title
                    + (lang == "ru" ? QStringLiteral(" — русский") : QStringLiteral(" — English")));
            // Drawn below the caption strip and scaled to the tile's size.
            painter.drawImage(QRectF(x, y + CAPTION, TILE_W, TILE_H), shot);
        }
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    const QString path = QStringLiteral(KESTRUM_BINARY_DIR "/screens-gallery-2.png");
    ASSERT_TRUE(sheet.save(path));
    // The language is shared by the whole process, so it is set to English again for the tests
    // that follow.
    ScreenPackage::useLanguage(QStringLiteral("en"));
}

} // namespace
