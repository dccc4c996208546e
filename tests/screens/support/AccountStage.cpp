/*
 * Drives a view with keyboard input and counts click sounds. Creating a stage first binds the
 * pictures shared by avatar and card views, once per process, and then makes the view the active
 * window. After that, text and single keys are sent to the view's viewport.
 */
#include "AccountStage.h"

#include "CAvatarImageFactory.h"
#include "CAvatarView.h"
#include "CGamePlayingCardView.h"
#include "CMain.h"
#include "CResourceNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

// The pictures every avatar and card view shares, bound once as the start-up binds them.
void bindViewPictures()
{
    static bool bound = false;
    if (bound)
        return;
    // Set before the loading, so the work is done at most once.
    bound = true;
    const auto picture = [](const QString &name) { return CMain::resourceClass(name).newImage(); };
    CAvatarImageFactory::setNoImage(
        picture(CResourceNames::localized(CResourceNames::NO_AVATAR, QStringLiteral("en"))));
    CAvatarView::setBitmapData(CAvatarView::IMAGE_FRAME, picture(CResourceNames::AVATAR_FRAME));
    CAvatarView::setBitmapData(CAvatarView::IMAGE_NPC_MARK, picture(CResourceNames::NPC_MARK));
    CAvatarView::setBitmapData(CAvatarView::IMAGE_CHECKIN, picture(CResourceNames::CHECKIN_MARK));
    // Backsides are appended, so adding them to a filled list would give duplicates.
    if (CGamePlayingCardView::backsideCount() == 0) {
        for (int back = 1; back <= CResourceNames::CARD_BACKSIDES; ++back)
            CGamePlayingCardView::addCardBackside(picture(CResourceNames::cardBackside(back)));
    }
}

} // namespace

AccountStage::AccountStage()
{
    bindViewPictures();
    QApplication::setActiveWindow(&view);
}

void AccountStage::type(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is sent as one key press: a letter followed by an emoji has size 3 but
        // makes two presses. A lone high surrogate at the end goes by itself.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(view.viewport(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(view.viewport(), &release);
    }
}

void AccountStage::key(int key)
{
    QTest::keyClick(view.viewport(), Qt::Key(key));
}

int AccountStage::clicks() const
{
    return int(sounds().count(QStringLiteral("RSoundClick")));
}
