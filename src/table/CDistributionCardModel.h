#pragma once

#include "CCardFlight.h"

#include <QPointF>
#include <memory>

class CGameModel;
class CGamePlayingCardView;
class QGraphicsItem;

// The deal flight: a card face down (the chosen back) from the pack to the hand of the
// player who takes it, or from where the viewer dropped a card dragged off the pack.
// The step per frame is speed * 60 / frame rate, so a flight takes the same time at any
// rate.
class CDistributionCardModel : public CCardFlight
{
public:
    // The flying card is built hidden under parent (the table's play area).
    explicit CDistributionCardModel(QGraphicsItem *parent = nullptr);
    ~CDistributionCardModel();
    CDistributionCardModel(const CDistributionCardModel &) = delete;
    CDistributionCardModel &operator=(const CDistributionCardModel &) = delete;

    void init(const QPointF &start, double startRotation, const QPointF &end, double endRotation,
        double speed, int soundNumber = 0, double frameRate = 60);
    // One frame: true while the flight goes on, including the landing frame; false after
    // hiding the card once it has landed.
    bool move();

    CGamePlayingCardView *card = nullptr;
    int collectorID = 0;
    bool busy = false;
    std::shared_ptr<CGameModel> gameNext;
    bool mute = false;
    bool skip = false;
    QPointF skipPoint;
    double skipRotation = 0;

private:
    bool _ownsCard = false;
};
