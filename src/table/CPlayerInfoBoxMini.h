#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QVariant>

class CTextPicture;

// A small plate with the score alone: a black rectangle at alpha 0.3 with the score
// centred on it, in the score's colour with a black outline glow. It takes no pointer
// input until the owner makes it a click target.
class CPlayerInfoBoxMini : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;
    static constexpr int ALIGN_TOP = 0;
    static constexpr int ALIGN_MIDDLE = 1;
    static constexpr int ALIGN_BOTTOM = 2;
    static constexpr qreal SCORE_SQUEEZE = 0.8;
    static constexpr qreal ALPHA_DEFAULT = 0.3;

    explicit CPlayerInfoBoxMini(int width = 75, int height = 30, int alignH = ALIGN_LEFT,
        int alignV = ALIGN_TOP, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int boxWidth() const { return _width; }
    int boxHeight() const { return _height; }
    int fontSize() const;
    int alignH() const { return _alignH; }
    void setAlignH(int align);
    int alignV() const { return _alignV; }
    void setAlignV(int align);

    int score() const { return _score; }
    void setScore(int score);
    QString shownScore() const;
    void setScoreColor(const QColor &color);
    QColor scoreColor() const;
    void setAlphaBg(qreal alpha);
    qreal alphaBg() const { return _alpha; }

    // A press on the box raises pressed() once the owner has made it a click target.
    void setClickable(bool on);

    QRectF boxRect() const;
    CTextPicture *scoreLine() const { return _scoreLine; }

    QVariant tag;
    int id = 0;

signals:
    void pressed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layout();

    CTextPicture *_scoreLine = nullptr;
    int _width = 75;
    int _height = 30;
    int _score = -1;
    int _alignH = ALIGN_LEFT;
    int _alignV = ALIGN_TOP;
    qreal _alpha = ALPHA_DEFAULT;
};
