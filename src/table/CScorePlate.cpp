/*
 * Holds the score and alignment handling for plates whose subclasses supply the score line and
 * layout(). The subclass must create _scoreLine before calling start(), as setting the score
 * writes to it.
 */
#include "CScorePlate.h"

#include "CTextPicture.h"

namespace {
int validAlign(int align)
{
    return align == 1 || align == 2 ? align : 0;
}
} // namespace

CScorePlate::CScorePlate(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
}

void CScorePlate::start(int alignH, int alignV)
{
    // The initial _score of -1 differs from 0, so this passes the equality check and really writes
    // the text.
    setScore(0);
    _alignH = validAlign(alignH);
    _alignV = validAlign(alignV);
    layout();
}

void CScorePlate::setAlignH(int align)
{
    _alignH = validAlign(align);
    layout();
}

void CScorePlate::setAlignV(int align)
{
    _alignV = validAlign(align);
    layout();
}

void CScorePlate::setScore(int score)
{
    if (score == _score)
        return;
    _score = score;
    _scoreLine->setText(QString::number(score));
    layout();
}

QString CScorePlate::shownScore() const
{
    return _scoreLine->text();
}

void CScorePlate::setScoreColor(const QColor &color)
{
    _scoreLine->setColor(color);
}

QColor CScorePlate::scoreColor() const
{
    return _scoreLine->color();
}
