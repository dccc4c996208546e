/*
 * Loads the built resource package and hands its pictures to static setters of the card, avatar
 * and shuffling views, so views made later in the process find them. The work is done once and its
 * result is shared by the tests in the program. The fixture loads it on demand, then switches
 * timers to virtual time, and switches back when the test ends.
 */
#include "TablePackage.h"

#include "CAvatarImageFactory.h"
#include "CAvatarView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayingCardView.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CResourcePackage.h"
#include "CTimer.h"
#include "LANG.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>

QString tablePackagePath()
{
    return QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");
}

bool loadTablePackage()
{
    static bool loaded = false;
    if (loaded)
        return true;
    if (!QFile::exists(tablePackagePath()) || !CResourcePackage::load(tablePackagePath()))
        return false;
    // Backs and shuffling frames are appended, so a second pass would double them. A failed load
    // leaves the flag false, and the next call tries again.
    loaded = true;
    for (const QString &font : { CResourceNames::FONT_LAURELS, CResourceNames::FONT_MARCK_SCRIPT })
        QFontDatabase::addApplicationFontFromData(CMain::resourceClass(font).newData());
    CAvatarImageFactory::setNoImage(
        CMain::resourceClass(CResourceNames::localized(CResourceNames::NO_AVATAR, LANG::langID()))
            .newImage());
    const QString marks[]
        = { CResourceNames::AVATAR_FRAME, CResourceNames::NPC_MARK, CResourceNames::CHECKIN_MARK };
    // The position in marks is the kind number the view expects.
    for (int kind = 0; kind < 3; ++kind)
        CAvatarView::setBitmapData(kind, CMain::resourceClass(marks[kind]).newImage());
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = CResourceNames::CARD_FIRST_RANK; rank <= CResourceNames::CARD_LAST_RANK; ++rank)
            CGamePlayingCardView::setCardImage(
                rank, suit, CMain::resourceClass(CResourceNames::cardFace(suit, rank)).newImage());
    for (int back = 1; back <= CResourceNames::CARD_BACKSIDES; ++back)
        CGamePlayingCardView::addCardBackside(
            CMain::resourceClass(CResourceNames::cardBackside(back)).newImage());
    for (int frame = 1; frame <= CResourceNames::SHUFFLING_FRAMES; ++frame)
        CGamePackShufflingView::frames().append(
            CMain::resourceClass(CResourceNames::shufflingFrame(frame)).newImage());
    return true;
}

void TablePackageTest::SetUp()
{
    if (!loadTablePackage())
        GTEST_SKIP() << "resources.bin is not built";
    CTimer::useVirtualTime(true);
}

void TablePackageTest::TearDown()
{
    // Run by hand because deferred deletions otherwise wait for an event loop; a null receiver
    // covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CTimer::useVirtualTime(false);
}
