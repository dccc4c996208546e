/*
 * Flies a card view between two given poses: init() sets the step and starts the flight, then
 * move() draws one frame per call.
 */
#include "CDistributionCardModel.h"

#include "CGameModel.h"
#include "CGamePlayingCardView.h"

CDistributionCardModel::CDistributionCardModel(QGraphicsItem *parent)
    : card(new CGamePlayingCardView(false, parent))
    , _ownsCard(parent == nullptr)
{
}

CDistributionCardModel::~CDistributionCardModel()
{
    if (_ownsCard)
        delete card;
}

void CDistributionCardModel::init(const QPointF &start, double startRotation, const QPointF &end,
    double endRotation, double speed, int soundNumber, double frameRate)
{
    card->hide();
    card->update();
    // A speed of 20 gives a step of 20 at 60 frames per second and 10 at 120.
    double step = frameRate > 0 ? speed * 60 / frameRate : speed;
    // With a step of 0 the progress would never reach the end.
    if (step == 0)
        step = 1;
    setStep(step);
    begin(card, start, startRotation, end, endRotation, soundNumber);
}

bool CDistributionCardModel::move()
{
    return advance(card, mute, false);
}
