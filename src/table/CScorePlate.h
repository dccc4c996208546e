#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QVariant>

class CTextPicture;

// What the players' plates share: the score line, in the score's colour, and
// the alignment that says which point of the plate sits at the view's origin. A
// plate lays itself out again whenever its score or alignment changes.
class CScorePlate : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;
    static constexpr int ALIGN_TOP = 0;
    static constexpr int ALIGN_MIDDLE = 1;
    static constexpr int ALIGN_BOTTOM = 2;

    int alignH() const { return _alignH; }
    void setAlignH(int align);
    int alignV() const { return _alignV; }
    void setAlignV(int align);

    int score() const { return _score; }
    void setScore(int score);
    QString shownScore() const;
    void setScoreColor(const QColor &color);
    QColor scoreColor() const;

    CTextPicture *scoreLine() const { return _scoreLine; }

    QVariant tag;
    int id = 0;

protected:
    explicit CScorePlate(QGraphicsItem *parent);

    // Shows a score of 0 and takes the alignment (an unknown one counts as left
    // or top); the plate's constructor calls it once its parts are built.
    void start(int alignH, int alignV);
    virtual void layout() = 0;

    CTextPicture *_scoreLine = nullptr;
    int _score = -1;
    int _alignH = ALIGN_LEFT;
    int _alignV = ALIGN_TOP;
};
