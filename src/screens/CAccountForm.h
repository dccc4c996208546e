#pragma once

#include "CGameScreenObject.h"

#include <QList>
#include <QPointF>

class CScreenFields;
class CSimpleEdit;
class QGraphicsPixmapItem;

// What the sign-in and registration screens share: a panel with a title and a prompt over
// labelled one-line fields with their mirror boxes. The first field a person types into
// takes the focus when the screen first lands in a scene and whenever its pictures load.
class CAccountForm : public CGameScreenObject
{
    Q_OBJECT
public:
    CScreenFields *fields() const { return _fields; }

protected:
    CAccountForm();

    // A field whose middle and label lie at y, with its label holder. cap 0 means no cap.
    CSimpleEdit *addField(qreal y, int cap, bool password, bool mirrored = true);
    QGraphicsPixmapItem *labelOf(const CSimpleEdit *field) const;
    // Sets the field's label picture beside it and in its mirror box.
    void setLabel(const CSimpleEdit *field, const QString &labelStem);
    // Empties the field and its mirror box.
    void clearField(CSimpleEdit *field);

    // The form's own pictures: the background, the panel, the title and the prompt.
    void loadForm(const QString &titleStem, const QString &promptStem);
    // Takes every picture of the form back, labels included.
    void releaseForm();

    // Called at the end of the subclass constructor: pictures load only after it.
    void formBuilt() { _built = true; }
    bool built() const { return _built; }
    virtual CSimpleEdit *firstField() const = 0;

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    struct Labelled
    {
        CSimpleEdit *field = nullptr;
        QGraphicsPixmapItem *label = nullptr;
    };

    CScreenFields *_fields = nullptr;
    QGraphicsPixmapItem *_panel = nullptr;
    QGraphicsPixmapItem *_title = nullptr;
    QGraphicsPixmapItem *_prompt = nullptr;
    QList<Labelled> _labelled;
    bool _built = false;
    bool _placed = false;
};
