/*
 * Makes one-line text items, measures them as displayed and places them by an edge or the centre.
 * A position is worked out from the current text, font and scale, so a text has to be placed again
 * after one of these changes.
 */
#include "CScreenText.h"

#include "CGameScreenObject.h"
#include "CResourceNames.h"
#include "CWidgetKit.h"

#include <QBrush>
#include <QGraphicsSimpleTextItem>
#include <QTextBoundaryFinder>

QGraphicsSimpleTextItem *CScreenText::label(QGraphicsItem *parent, int pixelSize, const QColor &color)
{
    auto *text = new QGraphicsSimpleTextItem(parent);
    text->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, pixelSize));
    text->setBrush(color);
    text->setAcceptedMouseButtons(Qt::NoButton);
    CGameScreenObject::applyTextBlur(text);
    return text;
}

qreal CScreenText::width(const QGraphicsSimpleTextItem *text)
{
    return text->text().isEmpty() ? 0 : text->boundingRect().width() * text->scale();
}

namespace {
qreal middleOffset(const QGraphicsSimpleTextItem *text)
{
    return text->boundingRect().height() * text->scale() / 2;
}
} // namespace

void CScreenText::placeLeft(QGraphicsSimpleTextItem *text, qreal x, qreal y)
{
    text->setPos(x, y - middleOffset(text));
}

void CScreenText::placeCentred(QGraphicsSimpleTextItem *text, qreal x, qreal y)
{
    // A 200x40 text at scale 0.5 shows as 100x20; centred on (300, 50), its top left corner goes
    // to (250, 40).
    text->setPos(x - width(text) / 2, y - middleOffset(text));
}

void CScreenText::placeRight(QGraphicsSimpleTextItem *text, qreal x, qreal y)
{
    text->setPos(x - width(text), y - middleOffset(text));
}

QString CScreenText::dropLastGrapheme(const QString &text)
{
    if (text.isEmpty())
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    // For "caf" followed by "e" and a combining accent, the last boundary lies at 3, so both units
    // go. The finder answers -1 when it has no boundary, hence the lower limit of 0.
    const qsizetype cut = finder.toPreviousBoundary();
    return text.left(qMax<qsizetype>(0, cut));
}
