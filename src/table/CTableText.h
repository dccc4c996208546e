#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QImage>
#include <QString>

// A line of text of the table and its dialogs, drawn once into a picture with its
// effects: an outline glow, a drop shadow and a light blur. It is redrawn only when the
// text or a look changes, never per frame, and it ignores the pointer. Plain texts show
// every character as it is; HTML texts go through a document with a style sheet, so
// whatever another person wrote must be escaped before it becomes part of one.
class CTableText : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit CTableText(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setFont(const QFont &font);
    void setColor(const QColor &color);
    QColor color() const { return _color; }
    // Horizontal squeeze of the drawn text (1: none).
    void setScaleX(qreal scale);
    void setGlow(const QColor &color, qreal radius);
    void setShadow(bool on);
    void setBlur(qreal radius);
    // The widest the text may be drawn; a longer one is cut there. 0: no limit.
    void setMaxWidth(qreal width);

    QString text() const { return _text; }
    void setText(const QString &text);
    // A whole HTML text with the style sheet it is laid out by.
    void setHtml(const QString &html, const QString &styleSheet);
    bool isHtml() const { return _html; }

    // The laid-out text's size in design units, effects not counted.
    qreal textWidth() const { return _textSize.width(); }
    // The width the whole text would take, before any cut.
    qreal naturalWidth() const { return _naturalWidth; }
    qreal textHeight() const { return _textSize.height(); }

    // Places the text so that its centre lies at the point.
    void centreAt(const QPointF &point);

private:
    void redraw();

    QString _text;
    QString _styleSheet;
    bool _html = false;
    QFont _font;
    QColor _color = Qt::black;
    qreal _scaleX = 1;
    QColor _glowColor;
    qreal _glowRadius = 0;
    bool _shadow = false;
    qreal _blur = 0;
    qreal _maxWidth = 0;
    QSizeF _textSize;
    qreal _naturalWidth = 0;
    QImage _picture;
    QPointF _pictureOffset;
};
