#pragma once

#include <QGraphicsPixmapItem>
#include <QImage>

// A picture holder that keeps its picture as it was decoded (a palette picture stays a
// quarter of the size of its display form) and makes the display picture only while it
// is shown: hiding it, or the dialog or screen it belongs to, lets the display picture
// go. Its geometry is the picture's whether shown or not, so layouts read it at any time.
class CShownPicture : public QGraphicsPixmapItem
{
public:
    explicit CShownPicture(QGraphicsItem *parent = nullptr);
    CShownPicture(const QImage &picture, QGraphicsItem *parent);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return _picture; }

    QRectF boundingRect() const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void follow(bool shown);

    QImage _picture;
};
