/*
 * Keeps a running picture of the table pile. setDesktop compares the new pile with the remembered
 * cards and hands the unseen ones to putCard, which records card and position, dims the picture
 * and stamps the face on it. Each card uses up the position in _next, so nextPosition has to be
 * asked before the card is put. paint only copies the finished picture through _cache, so a change
 * to _picture needs an invalidate.
 */
#include "CGameDesktopView.h"

#include "CDisplayRender.h"
#include "CGameDesktop.h"
#include "CGamePlayingCardView.h"
#include "CImageFilters.h"
#include "CUtils.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr qreal RATIO = 2;
constexpr int SIZE = 2 * CGameDesktopView::ORIGIN_X;

bool sameCards(const QList<CPlayingCard> &a, const QList<CPlayingCard> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a[i].isEqual(b[i]))
            return false;
    return true;
}
} // namespace

CGameDesktopView::CGameDesktopView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , _brush(std::make_unique<CGamePlayingCardView>())
{
    setAcceptedMouseButtons(Qt::NoButton);
    _picture = CDisplayRender::transparent(QSizeF(SIZE, SIZE), RATIO);
    drawNextPosition();
}

CGameDesktopView::~CGameDesktopView() = default;

QRectF CGameDesktopView::boundingRect() const
{
    return QRectF(-ORIGIN_X, -ORIGIN_Y, SIZE, SIZE);
}

void CGameDesktopView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    _cache.paint(painter, boundingRect(), [this](QPainter *p) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(QPointF(-ORIGIN_X, -ORIGIN_Y), _picture);
    });
}

void CGameDesktopView::drawNextPosition()
{
    // For random values from 0 up to but not including 1 the offset runs in whole steps from 20
    // down to -19; 0.5 gives 20 - 20 = 0.
    _next.cx = OFFSET_X - std::floor(CUtils::random() * 2 * OFFSET_X);
    _next.cy = OFFSET_Y - std::floor(CUtils::random() * 2 * OFFSET_Y);
    _next.rotation = qDegreesToRadians(OFFSET_ROTATE - std::floor(CUtils::random() * 2 * OFFSET_ROTATE));
    _next.hash = 0;
}

CGameDesktopView::Position CGameDesktopView::nextPosition() const
{
    Position p = _next;
    p.cx += pos().x();
    p.cy += pos().y();
    return p;
}

void CGameDesktopView::setDesktop(const CGameDesktop &desktop)
{
    const QList<CPlayingCard> &pile = desktop.cards();
    if (sameCards(_cards, pile))
        return;
    if (_cards.size() > pile.size())
        cleanup(true);
    qsizetype from = 0;
    // Cards after the last remembered one are new: with A B C remembered and B C D given, C is
    // found at index 1 and only D is put. If it is not found, the whole pile is put.
    if (!_cards.isEmpty()) {
        const CPlayingCard &top = _cards.last();
        for (qsizetype i = 0; i < pile.size(); ++i) {
            if (pile[i].isEqual(top)) {
                from = i + 1;
                break;
            }
        }
    }
    for (qsizetype i = from; i < pile.size(); ++i)
        putCard(pile[i]);
}

void CGameDesktopView::putCard(const CPlayingCard &card)
{
    _cards.append(CPlayingCard(card.rank(), card.suit()));
    while (_cards.size() > CGameDesktop::DEEP)
        _cards.removeFirst();
    Position position = _next;
    position.hash = card.hash();
    _positions.append(position);
    // The oldest positions go with the oldest cards, so the lists stay equally long; the picture
    // keeps their traces.
    while (_positions.size() > _cards.size())
        _positions.removeFirst();
    paintCard(position);
    drawNextPosition();
}

void CGameDesktopView::paintCard(const Position &position)
{
    CImageFilters::multiplyColors(_picture, DIM_COLOR, DIM_COLOR, DIM_COLOR, DIM_ALPHA);
    CGamePlayingCard face;
    face.setHash(position.hash);
    _brush->setCard(face);
    _brush->update();
    QTransform t;
    // Qt applies these steps in reverse: the card is centred on the origin, turned, then moved to
    // its place.
    t.translate(ORIGIN_X + position.cx, ORIGIN_Y + position.cy);
    t.rotateRadians(position.rotation);
    t.translate(-CGamePlayingCardView::CARD_WIDTH / 2.0, -CGamePlayingCardView::CARD_HEIGHT / 2.0);
    CDisplayRender::draw(_picture, _brush.get(), t, true);
    _cache.invalidate();
    update();
}

void CGameDesktopView::cleanup(bool forget)
{
    _picture = CDisplayRender::transparent(QSizeF(SIZE, SIZE), RATIO);
    if (forget) {
        _cards.clear();
        _positions.clear();
    }
    for (const Position &p : _positions)
        paintCard(p);
    _cache.invalidate();
    update();
}
