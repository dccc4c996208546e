#pragma once

#include "CScorePlate.h"

class CPictureItem;

// A name plate: the plate picture "RImagePlayerLabelBg" with the player's name on the
// upper line and the score below it, in the score's colour with a black outline glow and
// a drop shadow. The alignment says which point of the plate sits at the view's origin.
// Neither the plate nor its texts take the pointer.
class CPlayerInfoBox : public CScorePlate
{
    Q_OBJECT
public:
    static constexpr int NAME_FONT_SIZE = 18;
    static constexpr qreal NAME_SQUEEZE = 0.7;
    static constexpr int SCORE_FONT_SIZE = 21;
    static constexpr qreal SCORE_SQUEEZE = 0.8;
    static constexpr int NAME_MARGIN = 15;
    static constexpr uint SCORE_COLOR_DEFAULT = 0xFFFF00;

    explicit CPlayerInfoBox(int alignH = ALIGN_LEFT, int alignV = ALIGN_TOP, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // Shows the part of a localised name for the system language.
    void setPlayerName(const QString &text);
    QString shownName() const;

    // The plate's rectangle in the view's coordinates, and the texts' places, for tests.
    QRectF plateRect() const;
    CTextPicture *nameLine() const { return _name; }

private:
    void layout() override;

    QGraphicsItem *_plate = nullptr; // holds the background and both lines
    CPictureItem *_background = nullptr;
    CTextPicture *_name = nullptr;
};
