#pragma once

#include <QGraphicsObject>
#include <QVariant>

class QGraphicsPixmapItem;

// A preview of one card back on its shadow picture ("RImageCardBacksideShadow"), centred
// on the origin. It shows no back until index is first set.
class CCardShirtView : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit CCardShirtView(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // The back shown, 0 before the first set; set values are clamped to the backs there are.
    int index() const { return _index < 0 ? 0 : _index; }
    void setIndex(int index);

    QVariant tag = 0;
    int id = 0;

private:
    QGraphicsPixmapItem *_shadow = nullptr;
    QGraphicsPixmapItem *_back = nullptr;
    int _index = -1;
};
