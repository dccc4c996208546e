#pragma once

#include "CScorePlate.h"

// A small plate with the score alone: a black rectangle at alpha 0.3 with the score
// centred on it, in the score's colour with a black outline glow. It takes no pointer
// input until the owner makes it a click target.
class CPlayerInfoBoxMini : public CScorePlate
{
    Q_OBJECT
public:
    static constexpr qreal SCORE_SQUEEZE = 0.8;
    static constexpr qreal ALPHA_DEFAULT = 0.3;

    explicit CPlayerInfoBoxMini(int width = 75, int height = 30, int alignH = ALIGN_LEFT,
        int alignV = ALIGN_TOP, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int boxWidth() const { return _width; }
    int boxHeight() const { return _height; }
    int fontSize() const;

    void setAlphaBg(qreal alpha);
    qreal alphaBg() const { return _alpha; }

    // A press on the box raises pressed() once the owner has made it a click target.
    void setClickable(bool on);

    QRectF boxRect() const;

signals:
    void pressed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layout() override;

    int _width = 75;
    int _height = 30;
    qreal _alpha = ALPHA_DEFAULT;
};
