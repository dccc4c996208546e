#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QVariant>

class CTextPicture;
class CPictureItem;

// A name plate: the plate picture "RImagePlayerLabelBg" with the player's name on the
// upper line and the score below it, in the score's colour with a black outline glow and
// a drop shadow. The alignment says which point of the plate sits at the view's origin.
// Neither the plate nor its texts take the pointer.
class CPlayerInfoBox : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;
    static constexpr int ALIGN_TOP = 0;
    static constexpr int ALIGN_MIDDLE = 1;
    static constexpr int ALIGN_BOTTOM = 2;

    static constexpr int NAME_FONT_SIZE = 18;
    static constexpr qreal NAME_SQUEEZE = 0.7;
    static constexpr int SCORE_FONT_SIZE = 21;
    static constexpr qreal SCORE_SQUEEZE = 0.8;
    static constexpr int NAME_MARGIN = 15;
    static constexpr uint SCORE_COLOR_DEFAULT = 0xFFFF00;

    explicit CPlayerInfoBox(int alignH = ALIGN_LEFT, int alignV = ALIGN_TOP, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int alignH() const { return _alignH; }
    void setAlignH(int align);
    int alignV() const { return _alignV; }
    void setAlignV(int align);

    // Shows the part of a localised name for the system language.
    void setPlayerName(const QString &text);
    QString shownName() const;
    int score() const { return _score; }
    void setScore(int score);
    QString shownScore() const;
    void setScoreColor(const QColor &color);
    QColor scoreColor() const;

    // The plate's rectangle in the view's coordinates, and the texts' places, for tests.
    QRectF plateRect() const;
    CTextPicture *nameLine() const { return _name; }
    CTextPicture *scoreLine() const { return _scoreLine; }

    QVariant tag;
    int id = 0;

private:
    void layout();

    QGraphicsItem *_plate = nullptr; // holds the background and both lines
    CPictureItem *_background = nullptr;
    CTextPicture *_name = nullptr;
    CTextPicture *_scoreLine = nullptr;
    int _score = -1;
    int _alignH = ALIGN_LEFT;
    int _alignV = ALIGN_TOP;
};
