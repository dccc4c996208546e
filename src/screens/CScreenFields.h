#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>

class CInputViewBox;
class CSimpleEdit;
class QGraphicsObject;

// The one-line fields of one screen with their mirror boxes. A mirror box is a copy of its
// field near the top of the design space, where the soft keyboard does not cover it:
//  - after every edit the field's text, caret and scroll are copied into its box; a
//    password's box gets one asterisk per character, never the password;
//  - when the soft keyboard opens for one of the fields while the screen is shown, the
//    other boxes hide and that field's box is filled, placed at (30, 60) and shown;
//  - when the keyboard closes, every box hides, the screen shown or not;
//  - Enter in a field hides its box, and the field is hidden and shown again.
// A field may carry a cap: typed text beyond it is cut off, never inside a character.
class CScreenFields : public QObject
{
    Q_OBJECT
public:
    static inline const QPointF BOX_PLACE{ 30, 60 };

    explicit CScreenFields(QGraphicsObject *screen);

    // A new field of the screen's look at pos, with a mirror box of its size unless
    // mirrored is false. cap 0 means no cap.
    CSimpleEdit *add(const QPointF &pos, int width, int height, int cap, bool password, bool mirrored = true);

    // The field's box, null for a field without one.
    CInputViewBox *box(const CSimpleEdit *field) const;
    void setLabel(const CSimpleEdit *field, const QImage &label);
    void hideBoxes();

signals:
    // A person's edit of the field, after its cap and its box copy.
    void edited(CSimpleEdit *field);

private:
    struct Field
    {
        CSimpleEdit *edit = nullptr;
        CInputViewBox *box = nullptr;
        int cap = 0;
        bool password = false;
    };

    const Field *find(const CSimpleEdit *edit) const;
    void onEdited(const Field &field);
    void onKeyboardOpened(const Field &field);
    void copyIntoBox(const Field &field);

    QGraphicsObject *_screen;
    QList<Field> _fields;
};
