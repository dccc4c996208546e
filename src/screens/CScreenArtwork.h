#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

class CSimpleButton;
class CSimpleToggle;
class QGraphicsItem;
class QGraphicsPixmapItem;

// How the account and settings screens take their pictures from the resource package.
// Every picture goes through CMain::resourceClass, so a name the package lacks fails the
// way the start-up does. Pictures that hold words end in "RUS" for the Russian interface
// and in "ENG" for every other language.
class CScreenArtwork
{
public:
    CScreenArtwork() = delete;

    static QImage image(const QString &name);
    static QImage localized(const QString &stem);

    // The looks of a picture button: stem + "Normal", stem + "Hover" (hover and, without an
    // "Active" picture, pressed too), stem + "Active" for pressed where given, and
    // stem + "Disabled" where the button can be disabled; with words, each name ends in
    // the language word.
    enum ButtonLooks
    {
        LOOKS_NORMAL_HOVER = 0,
        LOOKS_WITH_DISABLED = 1,
        LOOKS_WITH_ACTIVE = 2
    };
    static void setButton(CSimpleButton *button, const QString &stem, bool withWords, int looks);
    static void clearButton(CSimpleButton *button);

    // A picture button without pictures until its screen shows, reporting id, centred at pos.
    static CSimpleButton *button(QGraphicsItem *parent, int id, const QPointF &pos);

    // A check box or radio button: the "Off" picture for its unchecked states, the "On"
    // picture for its checked ones ("RImageCheckBox", "RImageRadioButton").
    static void setToggle(CSimpleToggle *toggle, const QString &stem);
    static void clearToggle(CSimpleToggle *toggle);

    // A picture holder that shows its picture at design size, centred on its position.
    static QGraphicsPixmapItem *holder(QGraphicsItem *parent, const QPointF &centre);
    static void setCentred(QGraphicsPixmapItem *holder, const QImage &picture);
    // The same, with the picture's left edge at the holder's position and its middle on it.
    static void setLeftAligned(QGraphicsPixmapItem *holder, const QImage &picture);
    static void clear(QGraphicsPixmapItem *holder);
};
