#pragma once

#include "CCardFlight.h"

#include <QPointF>
#include <memory>

class CGameModel;
class CGamePlayingCardView;
class QGraphicsItem;

// The play flight: a card another player played, from its place in that player's hand to
// the place where the pile will paint it, turned face up from its first step. It takes
// about a sixth of a second at any frame rate.
class CCallingCardModel : public CCardFlight
{
public:
    explicit CCallingCardModel(QGraphicsItem *parent = nullptr);
    ~CCallingCardModel();
    CCallingCardModel(const CCallingCardModel &) = delete;
    CCallingCardModel &operator=(const CCallingCardModel &) = delete;

    // Starts where source covers its card exactly (its corner on the display, baseRotation
    // plus its own rotation), with the source's face and face-down flag; hides the source.
    void init(CGamePlayingCardView *source, double baseRotation, const QPointF &end, double endRotation,
        int soundNumber = 0, double frameRate = 60);
    bool move();

    // The corner of a card whose centre lies at centre when turned by radians; the pile's
    // next position gives the centre and the angle where a played card lands.
    static QPointF cornerForCentre(const QPointF &centre, double radians);

    CGamePlayingCardView *card = nullptr;
    int callingID = 0;
    bool busy = false;
    std::shared_ptr<CGameModel> gameNext;
    bool mute = false;

private:
    bool _ownsCard = false;
};
