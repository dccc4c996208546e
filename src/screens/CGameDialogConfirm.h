#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>

class CSimpleButton;
class QGraphicsPixmapItem;

// A question with two answers: one message picture and two picture buttons, set together
// by a preset. Its origin is the centre of the display. It never hides itself: a press
// reports the code the preset gave that button, and the owner hides the dialog.
class CGameDialogConfirm : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int ID_MESSAGE_AVATAR_DELETE = 701;
    static constexpr int ID_MESSAGE_PROFILE_DELETE = 702;
    static constexpr int ID_MESSAGE_CONFIRM_EXIT = 703;

    struct Preset
    {
        int preset;
        QString message;
        QString leftButton;
        int leftEvent;
        QString rightButton;
        int rightEvent;
    };
    static const QList<Preset> &presets();

    static constexpr int BUTTON_OFFSET_X = 90;
    static constexpr int BUTTON_Y = 88;
    static constexpr int MESSAGE_BOTTOM_GAP = 14;

    explicit CGameDialogConfirm(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // Applies preset 701, 702 or 703; any other code leaves the dialog as it was.
    void setMessage(int preset);
    // The same, then visible and on top of everything beside it.
    void showMessage(int preset);

    int eventID() const { return _eventID; }
    // The preset applied last, 0 before the first.
    int preset() const { return _preset; }
    QImage message() const { return _messagePicture; }
    CSimpleButton *leftButton() const { return _buttonLeft; }
    CSimpleButton *rightButton() const { return _buttonRight; }

    QVariant tag;
    int id = 0;

signals:
    void changed();

private:
    void onButton(CSimpleButton *button);

    QGraphicsPixmapItem *_background = nullptr;
    QGraphicsPixmapItem *_message = nullptr;
    QImage _messagePicture;
    CSimpleButton *_buttonLeft = nullptr;
    CSimpleButton *_buttonRight = nullptr;
    int _preset = 0;
    int _eventID = 0;
};
