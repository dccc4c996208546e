// A four-seat table during a deal flight, drawn whole every frame: hands of five cards,
// a pile of five, the pack, avatars and plates, against the background picture alone
// drawn with the same hints, at 800 x 450 and 1600 x 900. Every iteration steps the frame
// clock once (the dealt card starts again when it lands) and renders the whole scene.
// Qt's raster engine hands blends taller than about 96 rows to its own thread pool, so on
// a loaded machine the wall times carry that hand-off; the CPU column shows the work.
#include "BenchSupport.h"
#include "CAvatarImageFactory.h"
#include "CAvatarView.h"
#include "CDistributionCardModel.h"
#include "CFrameClock.h"
#include "CGameDesktop.h"
#include "CGameDesktopView.h"
#include "CGameModel.h"
#include "CGamePackPlayingCardsView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameTools.h"
#include "CImage.h"
#include "CJsonWriter.h"
#include "CMain.h"
#include "CPlayerInfoBox.h"
#include "CPlayerInfoBoxMini.h"
#include "CResourceNames.h"
#include "CResourcePackage.h"
#include "CUtils.h"
#include "LANG.h"
#include "TableLayout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

// Filled by the benchmark functions under the keys built by label() and read back by main() for
// the closing report; nothing clears it in between.
Samples samples;

// Hands the package's fonts and pictures to the view classes. It has to run after QApplication
// exists, because fonts and pixmaps need it, and before Table is built from those pictures.
void loadPackage()
{
    const QString path = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");
    if (!CResourcePackage::load(path))
        fatal("resources.bin is not built: " + path);
    for (const QString &font : { CResourceNames::FONT_LAURELS, CResourceNames::FONT_MARCK_SCRIPT })
        QFontDatabase::addApplicationFontFromData(CMain::resourceClass(font).newData());
    CAvatarImageFactory::setNoImage(
        CMain::resourceClass(CResourceNames::localized(CResourceNames::NO_AVATAR, LANG::langID()))
            .newImage());
    // The position in this array is the kind passed to setBitmapData: 0 is the frame, 1 the NPC
    // mark, 2 the check-in mark. Reordering the names would swap the pictures.
    const QString marks[]
        = { CResourceNames::AVATAR_FRAME, CResourceNames::NPC_MARK, CResourceNames::CHECKIN_MARK };
    for (int kind = 0; kind < 3; ++kind)
        CAvatarView::setBitmapData(kind, CMain::resourceClass(marks[kind]).newImage());
    // Mind the argument order: setCardImage takes rank then suit, while cardFace takes suit then
    // rank.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = CResourceNames::CARD_FIRST_RANK; rank <= CResourceNames::CARD_LAST_RANK; ++rank)
            CGamePlayingCardView::setCardImage(
                rank, suit, CMain::resourceClass(CResourceNames::cardFace(suit, rank)).newImage());
    // Backs are numbered from 1 and the upper bound is included.
    for (int back = 1; back <= CResourceNames::CARD_BACKSIDES; ++back)
        CGamePlayingCardView::addCardBackside(
            CMain::resourceClass(CResourceNames::cardBackside(back)).newImage());
}

// Used for the bare scene and for the table, so both sides of the ratio draw the same picture with
// the same scaling mode. The scene owns the returned item.
QGraphicsPixmapItem *background(QGraphicsScene &scene)
{
    auto *item = scene.addPixmap(
        QPixmap::fromImage(CMain::resourceClass(QStringLiteral("RImageBackgroundB")).newImage()));
    item->setTransformationMode(Qt::SmoothTransformation);
    return item;
}

// Builds the whole table in its constructor and then keeps one dealt card in flight. The frame
// handler captures this, so the object must stay at its address and outlive the last clock step;
// main() keeps it on its stack until the end.
struct Table
{
    QGraphicsScene scene{ 0, 0, 800, 450 };
    CDistributionCardModel *deal = nullptr;
    // Finished flights so far. It selects the seat for the next flight and tells the warm-up loop
    // that a card has landed.
    int landings = 0;

    Table()
    {
        background(scene);

        auto *pile = new CGameDesktopView();
        pile->setPos(TableLayout::PILE);
        scene.addItem(pile);
        QStringList texts;
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // other braces follow it.
        for (auto [rank, suit] : { std::pair{ 9, 1 }, { 9, 3 }, { 12, 3 }, { 7, 3 }, { 14, 3 } })
            texts << CPlayingCard(rank, suit).serialize();
        CGameDesktop desktop;
        desktop.restore(
            CJsonWriter().add("suit", 3).add("cards", texts.join(CGameTools::SEPARATOR_ITEMS)).text());
        pile->setDesktop(desktop);

        QImage portrait(300, 400, QImage::Format_ARGB32);
        portrait.fill(QColor(120, 160, 210));
        // Runs on across the four hands, from 0 to 19, so that no two hands share a card.
        int next = 0;
        for (int seat = 0; seat < 4; ++seat) {
            const TableLayout::Seat &s = TableLayout::SEATS[seat];
            auto *hand = new CGamePlayerView();
            hand->setVid(s.vertical ? CGamePlayerView::VID_VERT : CGamePlayerView::VID_HORZ);
            hand->setPos(s.hand);
            hand->setRotation(s.rotation);
            hand->setPlayerType(seat == 0 ? CGamePlayer::PLAYER_REAL : CGamePlayer::PLAYER_NPC);
            for (int i = 0; i < 5; ++i) {
                // Ranks stay within 6 to 14 and suits within 0 to 3. For example, next = 1 gives
                // rank 11, suit 3, and next = 2 gives rank 7, suit 2. A rank and suit pair would
                // first repeat after 36 cards.
                auto card = std::make_shared<CGamePlayingCard>(6 + (next * 5) % 9, (next * 7) % 4);
                ++next;
                // Seat 0 is the person: its cards are open and enabled, while those of the other
                // three seats are hidden and disabled.
                card->setHide(seat != 0);
                card->setEnabled(seat == 0);
                hand->player().putCard(card);
            }
            scene.addItem(hand);
            hand->update();
            hand->setEnabled(seat == 0);
            // Seat 0 gets no avatar and no mini plate, only the full plate below.
            if (seat > 0) {
                auto *avatar = new CAvatarView();
                avatar->setImageSrc(QString("bench-%1.png||").arg(seat) + CImage::serializeImage(portrait));
                avatar->setNpc(true);
                avatar->setScale(TableLayout::AVATAR_SCALE);
                avatar->setPos(s.avatar);
                scene.addItem(avatar);
                auto *mini
                    = new CPlayerInfoBoxMini(TableLayout::MINI_PLATE_WIDTH, TableLayout::MINI_PLATE_HEIGHT,
                        CPlayerInfoBoxMini::ALIGN_CENTER, CPlayerInfoBoxMini::ALIGN_MIDDLE);
                // The score grows with the seat, so seats 1 to 3 show 60, 80 and 100 here and the
                // same number on their full plates.
                mini->setScore(40 + seat * 20);
                mini->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(40 + seat * 20)));
                mini->setPos(s.miniPlate);
                scene.addItem(mini);
            }
            auto *plate = new CPlayerInfoBox(
                s.plateCentred ? CPlayerInfoBox::ALIGN_CENTER : CPlayerInfoBox::ALIGN_LEFT);
            plate->setPlayerName(QString("Player %1").arg(seat + 1));
            plate->setScore(40 + seat * 20);
            plate->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(40 + seat * 20)));
            plate->setPos(s.plate);
            scene.addItem(plate);
        }

        auto *pack = new CGamePackPlayingCardsView();
        pack->setPos(TableLayout::PACK);
        pack->setSize(16);
        scene.addItem(pack);

        // The flying card joins the scene last, so it is drawn above top-level items with an equal
        // z value.
        deal = new CDistributionCardModel(nullptr);
        scene.addItem(deal->card);
        restart();
        // move() returns false when the flight has ended. Restarting within the same step means
        // that the render after it already has a new flight under way.
        QObject::connect(CFrameClock::instance(), &CFrameClock::frame, [this] {
            if (!deal->move()) {
                ++landings;
                restart();
            }
        });
    }

    // Seats are served in turn: landings 0, 1, 2, 3 go to seats 0 to 3, and landing 4 starts again
    // at seat 0. The end point, end rotation and speed come from the seat.
    void restart()
    {
        const int seat = landings % 4;
        const TableLayout::Seat &s = TableLayout::SEATS[seat];
        deal->init(TableLayout::DEAL_START, TableLayout::DEAL_START_ROTATION, s.dealEnd, s.dealEndRotation,
            s.dealSpeed, seat, 60);
    }
};

// The registered benchmark functions receive only their state, so main() passes its local scenes
// through these pointers. They must be set before the benchmarks run.
Table *g_table = nullptr;
QGraphicsScene *g_bare = nullptr;

// Maps the fixed 800 x 450 scene onto the whole target, so a 1600 x 900 image draws the same
// content at twice the scale. The painter ends on return, inside the caller's timed section.
void render(QGraphicsScene &scene, QImage &target)
{
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(0, 0, target.width(), target.height()), QRectF(0, 0, 800, 450));
}

// Writers and the report must use identical text and width, for example "background alone 800"; a
// mismatch makes the report skip that size.
std::string label(const char *what, int width)
{
    return std::string(what) + " " + std::to_string(width);
}

void BM_Background(benchmark::State &state)
{
    const int width = int(state.range(0));
    QImage target(width, width * 9 / 16, QImage::Format_ARGB32_Premultiplied);
    render(*g_bare, target); // warm-up
    std::vector<double> &out = samples[label("background alone", width)];
    for (auto _ : state)
        timed(out, [&] { render(*g_bare, target); });
}

void BM_TableDuringDeal(benchmark::State &state)
{
    const int width = int(state.range(0));
    QImage target(width, width * 9 / 16, QImage::Format_ARGB32_Premultiplied);
    // One warm-up flight: every picture and shadow is made before timing.
    const int landed = g_table->landings;
    // The loop ends only because the handler connected in Table raises landings during step(). The
    // table keeps its state between widths, so a later run picks up the flight where the previous
    // one left it.
    while (g_table->landings == landed) {
        CFrameClock::instance()->step();
        render(g_table->scene, target);
    }
    std::vector<double> &out = samples[label("table during a deal", width)];
    for (auto _ : state)
        timed(out, [&] {
            // The step is inside the timed section, so the sample includes moving the card as well
            // as drawing the scene.
            CFrameClock::instance()->step();
            render(g_table->scene, target);
        });
}

} // namespace

// The arguments are image widths; heights follow as width * 9 / 16. The report in main() lists the
// same two widths and needs changing along with these.
BENCHMARK(BM_Background)->Arg(800)->Arg(1600)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableDuringDeal)->Arg(800)->Arg(1600)->Iterations(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Must happen before QApplication is constructed, which is when Qt picks its platform plugin.
    // A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadPackage();
    // With the clock stopped, the card advances only through the explicit step() calls, one per
    // rendered frame.
    CFrameClock::instance()->stop();
    // Declared after app, so both scenes are destroyed before the application object.
    Table table;
    g_table = &table;
    QGraphicsScene bare(0, 0, 800, 450);
    background(bare);
    g_bare = &bare;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    {
        for (int width : { 800, 1600 }) {
            const auto &base = samples[label("background alone", width)];
            const auto &table = samples[label("table during a deal", width)];
            // A benchmark left out by a command-line filter has no samples; without this check the
            // maximum below would dereference the end of an empty vector.
            if (base.empty() || table.empty())
                continue;
            const double b50 = percentile(base, 0.5);
            const double t50 = percentile(table, 0.5);
            const double tmax = *std::max_element(table.begin(), table.end());
            std::printf("\n%d x %d\n", width, width * 9 / 16);
            std::printf("  background  p50 %6.0f us  p99 %6.0f us  max %6.0f us\n", b50,
                percentile(base, 0.99), *std::max_element(base.begin(), base.end()));
            std::printf("  table       p50 %6.0f us  p99 %6.0f us  max %6.0f us\n", t50,
                percentile(table, 0.99), tmax);
            // Samples are in microseconds. With medians of 1500 and 600 and a slowest table frame
            // of 6200, this prints a ratio of 2.50 and a maximum of 6.20 ms. The targets are only
            // printed; the exit code stays 0.
            std::printf(
                "  p50 ratio %.2f (target <= 3), max %.2f ms (target <= 8 ms)\n", t50 / b50, tmax / 1000.0);
        }
    }
    return 0;
}
