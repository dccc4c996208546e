// Every lobby screen of this folder in Russian and in English, filled with what the local
// game server answers for a small world of people and the roster's computer opponents,
// drawn into screens-gallery-2.png in the build directory for a person to look at.
#include "CClientMessage.h"
#include "CGameModel.h"
#include "CGameScreenRating.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenSelectGame.h"
#include "CGameTools.h"
#include "CResourceNames.h"
#include "CWidgetKit.h"
#include "server/support/CServerFixture.h"
#include "support/ScreenStage.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <functional>

namespace {

using M = CEngineServerModelLocal;

class ScreensGalleryTest : public CServerFixture
{
protected:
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

    CReplyText send(void (M::*op)(const QVariantMap &), const QVariantMap &data)
    {
        return CReplyText::read(call(op, data).msg);
    }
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
        const QString list = text(send(&M::doGetListInvitingGames, as("olga", "ownerID")));
        CGameModel current;
        current.restore(CGameTools::splitList(list, CGameTools::SEPARATOR_GAMES).value(0), people["olga"].id);
        return current;
    }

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

    QMap<QString, Account> people;
};

struct Tile
{
    QString title;
    std::function<QGraphicsItem *()> build;
};

TEST_F(ScreensGalleryTest, WritesEveryScreenInBothLanguages)
{
    const CGameModel created = createdGame();
    ASSERT_GE(created.countPlayers(), 3);
    const QList<CGameUserEntity> rating = ratingList();
    ASSERT_EQ(rating.size(), 5);

    const QList<Tile> tiles = {
        { "Game choice", [] { return new CGameScreenSelectGame(); } },
        { "Team",
            [&] {
                auto *screen = new CGameScreenRecruit();
                screen->setGame(created);
                return screen;
            } },
        { "Rating",
            [&] {
                auto *screen = new CGameScreenRating();
                screen->setPlayers(rating);
                return screen;
            } },
    };

    constexpr qreal SCALE = 0.5;
    constexpr int TILE_W = 400, TILE_H = 225, GAP = 16, CAPTION = 26;
    const int columns = 2;
    const int rows = int(tiles.size());
    QImage sheet(
        GAP + columns * (TILE_W + GAP), GAP + rows * (TILE_H + CAPTION + GAP), QImage::Format_ARGB32);
    sheet.fill(QColor(0x1E, 0x1A, 0x16));
    QPainter painter(&sheet);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, 17));

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString lang = column == 0 ? QStringLiteral("ru") : QStringLiteral("en");
            ScreenPackage::useLanguage(lang);
            ScreenStage stage;
            QGraphicsItem *screen = tiles.at(row).build();
            stage.show(screen);
            const QImage shot = stage.render(SCALE * 2);
            const int x = GAP + column * (TILE_W + GAP);
            const int y = GAP + row * (TILE_H + CAPTION + GAP);
            painter.setPen(QColor(0xF3, 0xE6, 0xC4));
            painter.drawText(QRect(x, y, TILE_W, CAPTION - 4), Qt::AlignLeft | Qt::AlignVCenter,
                tiles.at(row).title
                    + (lang == "ru" ? QStringLiteral(" — русский") : QStringLiteral(" — English")));
            painter.drawImage(QRectF(x, y + CAPTION, TILE_W, TILE_H), shot);
        }
    }
    painter.end();
    const QString path = QStringLiteral(KESTRUM_BINARY_DIR "/screens-gallery-2.png");
    ASSERT_TRUE(sheet.save(path));
    ScreenPackage::useLanguage(QStringLiteral("en"));
}

} // namespace
