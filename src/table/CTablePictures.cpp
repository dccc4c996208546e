/*
 * Points the picture services at the static stores of the view classes; the lambdas capture
 * nothing, so they do not depend on how long any object lives.
 */
#include "CTablePictures.h"

#include "CAvatarView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayingCardView.h"

void CTablePictures::bindTo(CMain::Services &services)
{
    services.setAvatarBitmap
        = [](int kind, const QImage &picture) { CAvatarView::setBitmapData(kind, picture); };
    services.setCardImage = [](int rank, int suit, const QImage &picture) {
        CGamePlayingCardView::setCardImage(rank, suit, picture);
    };
    services.addCardBackside = [](const QImage &picture) { CGamePlayingCardView::addCardBackside(picture); };
    // Frames keep the order in which they arrive.
    services.addShufflingFrame
        = [](const QImage &picture) { CGamePackShufflingView::frames().append(picture); };
}
