#pragma once

#include <QGraphicsTextItem>

// A text field of HTML under a style sheet, one line or wrapped to a width. It takes no
// pointer input and cannot be selected. Text another person wrote goes in through
// setPlainText, or escaped with QString::toHtmlEscaped inside the HTML.
class CHtmlText : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit CHtmlText(bool multiline = false, QGraphicsItem *parent = nullptr);

    bool multiline() const { return _multiline; }
    // Lines wrap at the width when multi-line; a one-line text is cut there (0: no limit).
    void setWidth(qreal width);
    qreal width() const { return _width; }

    // Applies to the HTML set afterwards and to the HTML shown now.
    void setStyleSheet(const QString &css);
    QString styleSheet() const { return _css; }

    void setHtmlText(const QString &html);
    QString htmlText() const { return _html; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void applyLayout();

    bool _multiline = false;
    qreal _width = 0;
    QString _css;
    QString _html;
};
