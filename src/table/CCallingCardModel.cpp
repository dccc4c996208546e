/*
 * Flies a copy of a played card from a hand to the pile: init() poses the copy over the source
 * view and sets the step, then move() draws one frame per call until it returns false.
 */
#include "CCallingCardModel.h"

#include "CGameModel.h"
#include "CGamePlayingCardView.h"

#include <QTransform>
#include <cmath>

CCallingCardModel::CCallingCardModel(QGraphicsItem *parent)
    : card(new CGamePlayingCardView(false, parent))
    , _ownsCard(parent == nullptr)
{
}

CCallingCardModel::~CCallingCardModel()
{
    // A parent item deletes its child items itself, so only a card built without one is deleted
    // here.
    if (_ownsCard)
        delete card;
}

QPointF CCallingCardModel::cornerForCentre(const QPointF &centre, double radians)
{
    const QPointF half(CGamePlayingCardView::CARD_WIDTH / 2.0, CGamePlayingCardView::CARD_HEIGHT / 2.0);
    return centre - QTransform().rotateRadians(radians).map(half);
}

void CCallingCardModel::init(CGamePlayingCardView *source, double baseRotation, const QPointF &end,
    double endRotation, int soundNumber, double frameRate)
{
    card->hide();
    const QPointF onDisplay = source->mapToScene(QPointF(0, 0));
    const QPointF start = card->parentItem() ? card->parentItem()->mapFromScene(onDisplay) : onDisplay;
    CGamePlayingCard face;
    face.setHash(source->card().hash());
    face.setHide(source->card().hide());
    card->setCard(face);
    card->card().setHide(source->card().hide());
    card->update();
    source->hide();
    const double dx = std::abs(end.x() - start.x());
    const double dy = std::abs(end.y() - start.y());
    const int frames = int(frameRate / 6);
    // At 60 frames per second this spreads the way over 10 frames, so a main distance of 305 gives
    // a step of 30; a rate under 6 gives 0 frames and the whole distance in one step.
    double step = frames > 0 ? std::floor(std::max(dx, dy) / frames) : std::max(dx, dy);
    // The lower limit of 1 keeps a short flight going when the division rounds down to 0.
    setStep(std::max(1.0, step));
    begin(card, start, baseRotation + source->rotation(), end, endRotation, soundNumber);
}

bool CCallingCardModel::move()
{
    return advance(card, mute, true);
}
