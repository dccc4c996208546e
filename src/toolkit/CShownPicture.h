#pragma once

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPixmap>

// A picture holder that keeps its picture as it was decoded (a palette picture stays a
// quarter of the size of its display form) and makes the display picture only when it
// is drawn, at the size it is drawn in device pixels: a picture stored at twice its
// design size and drawn at design size is made once at half its size, then copied each
// frame instead of being scaled. Hiding it, or the dialog or screen it belongs to, lets
// the display picture go. Its geometry is the picture's whether drawn or not, so
// layouts read it at any time. The base item's own pixmap stays empty.
class CShownPicture : public QGraphicsPixmapItem
{
public:
    explicit CShownPicture(QGraphicsItem *parent = nullptr);
    CShownPicture(const QImage &picture, QGraphicsItem *parent);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return _picture; }
    // Whether the display picture exists (the item was drawn since it last showed).
    bool displayed() const { return !_display.isNull(); }
    // Its size in device pixels.
    QSize displaySize() const { return _display.size(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QImage scaledTo(const QSize &size) const;

    QImage _picture;
    QPixmap _display;
};
