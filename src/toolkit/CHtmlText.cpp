/*
 * Shows HTML in a text item whose width either wraps the lines or merely cuts them off. Style
 * sheet and HTML are kept so that the content can be parsed again, and width and wrap mode both go
 * through applyLayout().
 */
#include "CHtmlText.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

CHtmlText::CHtmlText(bool multiline, QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
    , _multiline(multiline)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    document()->setDocumentMargin(0);
    applyLayout();
}

void CHtmlText::applyLayout()
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(_multiline ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    // -1 lifts the width limit; a one-line text is limited in boundingRect() and paint() instead.
    setTextWidth(_multiline && _width > 0 ? _width : -1);
}

void CHtmlText::setWidth(qreal width)
{
    // Must come before _width changes, because the bounds of a one-line text depend on it.
    prepareGeometryChange();
    _width = width < 0 ? 0 : width;
    applyLayout();
}

void CHtmlText::setStyleSheet(const QString &css)
{
    _css = css;
    document()->setDefaultStyleSheet(css);
    // The document applies its default style sheet only while parsing HTML, so the current text is
    // set again.
    if (!_html.isEmpty())
        setHtml(_html);
}

void CHtmlText::setHtmlText(const QString &html)
{
    _html = html;
    setHtml(html);
    applyLayout();
}

QRectF CHtmlText::boundingRect() const
{
    QRectF r = QGraphicsTextItem::boundingRect();
    if (!_multiline && _width > 0 && r.width() > _width)
        r.setWidth(_width);
    return r;
}

void CHtmlText::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!_multiline && _width > 0) {
        painter->save();
        painter->setClipRect(boundingRect());
        QGraphicsTextItem::paint(painter, option, widget);
        painter->restore();
        return;
    }
    QGraphicsTextItem::paint(painter, option, widget);
}
