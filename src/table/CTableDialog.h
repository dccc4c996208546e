#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QVariant>

class CGameModel;
class CSimpleButton;
class CTableText;
class QGraphicsPixmapItem;

// What the table's modal dialogs share: a black backdrop at half opacity, twice the design
// size and centred on the dialog's origin, that takes every press aimed at what lies
// beneath; a background picture centred on the origin; and one OK button whose press
// (not its release) clicks, sets eventID to the button's id and raises changed() once.
// The button's own notices end here, so the owner hears the dialog alone.
class CTableDialog : public QGraphicsObject
{
    Q_OBJECT
public:
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int eventID() const { return _eventID; }

    // A picture of the resource package, at design size.
    static QImage picture(const QString &name);
    // The name with its language ending: "RUS" for Russian, "ENG" for any other language.
    static QString localized(const QString &stem);
    // Plays a sound of the package once, unless sound is switched off.
    static void playSound(const QString &name);
    // A dark-grey name line in the dialogs' face, lightly blurred.
    static CTableText *nameText(QGraphicsItem *parent, int size);

    QVariant tag;
    int id = 0;

signals:
    void changed();

protected:
    CTableDialog(const QString &background, qreal okY, QGraphicsItem *parent = nullptr);

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

    CSimpleButton *okButton() const { return _ok; }

    // A picture holder whose picture is centred horizontally on the dialog with its
    // vertical centre at y; an empty picture empties it.
    QGraphicsPixmapItem *addCentredPicture();
    static void setCentredPicture(QGraphicsPixmapItem *holder, const QImage &image, qreal y);
    // Moves a centred picture to another vertical centre.
    static void moveCentredPicture(QGraphicsPixmapItem *holder, qreal y);
    // The heading over a list of names, in the singular for one name and the plural for
    // more (names of localized pictures), centred at y.
    static void setHeading(
        QGraphicsPixmapItem *heading, qsizetype count, const QString &one, const QString &several, qreal y);
    // The names of the players with that status, in seat order, written in the text language.
    static QStringList namesWithStatus(const CGameModel &game, int status);
    // Replaces the lines of names: one line per name, centred horizontally, the first
    // with its centre at firstY and each further one step lower.
    void setNameLines(QList<CTableText *> &lines, const QStringList &names, qreal firstY, qreal step);

private:
    void onButton();

    QGraphicsPixmapItem *_background = nullptr;
    CSimpleButton *_ok = nullptr;
    int _eventID = 0;
};
