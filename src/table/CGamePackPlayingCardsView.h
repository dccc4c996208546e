#pragma once

#include "CMouseCaption.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QRectF>
#include <optional>

class CGamePackPlayingCards;
class CGamePlayingCardView;
class CStage;

// The pack lying sideways beside the table, origin at its centre. Its depth shows as
// stacked faint shadows under one cover card. While enabled, a press on the cover lifts
// the top card (EVENT_PACK_CARD_DROP); the card follows the pointer anywhere on the stage
// and a release inside targetArea reports EVENT_PACK_CARD_DOWN with cardPosition, while a
// release elsewhere puts it back silently.
class CGamePackPlayingCardsView : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr double COVER_ROTATION = -90;
    static constexpr double COVER_X = -46;
    static constexpr double COVER_Y = 30;

    struct CardPosition
    {
        double x = 0;
        double y = 0;
        double rotation = 0;
    };

    explicit CGamePackPlayingCardsView(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int size() const { return _size; }
    void setSize(int size);
    void setPack(const CGamePackPlayingCards &pack);
    // On: a press on the cover lifts a card. Turning it off during a carry does not end it.
    void setEnabled(bool enabled);
    bool enabled() const { return _enabled; }
    // Where the lifted card must be dropped, in stage coordinates; none: nowhere.
    void setTargetArea(const std::optional<QRectF> &area);
    std::optional<QRectF> targetArea() const { return _targetArea; }

    CardPosition cardPosition() const { return _cardPosition; }
    int eventID() const { return _eventID; }
    bool carrying() const { return _grab.captioned; }

    // Refreshes the cover (it follows the chosen back) and the depth shadows.
    void update();
    // Hides the lifted card and ends its carry; the cover and depth follow at the next
    // update or size change.
    void cleanup();

    CGamePlayingCardView *cover() const { return _cover; }
    CGamePlayingCardView *liftedCard() const { return _lifted; }

    QVariant tag;
    int id = 0;

signals:
    void changed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
    void lift(const QPointF &scenePos);
    void onMoved(const QPointF &scenePos);
    void onReleased(const QPointF &scenePos);
    void report(int eventID);

    CGamePlayingCardView *_cover = nullptr;
    CGamePlayingCardView *_lifted = nullptr;
    QPointer<CStage> _stage;
    int _size = 0;
    bool _enabled = false;
    int _eventID = 0;
    std::optional<QRectF> _targetArea;
    CMouseCaption _grab;
    CardPosition _cardPosition;
};
