#pragma once

#include <QGraphicsObject>

// A container of the display tree that hears the change notices that bubble up to it.
class ListeningContainer : public QGraphicsObject
{
    Q_OBJECT
public:
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

signals:
    void childChanged(QObject *source);
};
