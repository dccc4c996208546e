#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QVariant>

class CSimpleButton;
class QGraphicsRectItem;

// The modal suit chooser, origin at its centre: a black backdrop at half opacity over
// twice the design space that takes every press aimed beneath it, the background picture
// and four suit buttons in a 2 x 2 grid. A press on a suit hides the dialog, then reports
// EVENT_PLAYER_SELECTED_SUIT with that suit. No notice of its buttons goes further than
// the dialog.
class CDialogChooseSuit : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int BUTTON_OFFSET = 45;

    explicit CDialogChooseSuit(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int suit() const { return _suit; }
    int eventID() const { return _eventID; }
    // The buttons in suit order: spades, clubs, diamonds, hearts.
    const QList<CSimpleButton *> &buttons() const { return _buttons; }

    QVariant tag;
    int id = 0;

signals:
    void changed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void onButton(CSimpleButton *button);

    QGraphicsRectItem *_backdrop = nullptr;
    QList<CSimpleButton *> _buttons;
    int _suit = -1;
    int _eventID = 0;
};
