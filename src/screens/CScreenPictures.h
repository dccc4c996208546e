#pragma once

#include <QImage>
#include <QString>

class CSimpleButton;
class CSimpleToggle;
class QGraphicsPixmapItem;

// How every screen and dialog takes its pictures from the resource package: words in the
// interface language, the looks of picture buttons and toggles, and pictures set into
// their holders. Every picture goes through CMain::resourceClass, so a name the package
// lacks fails the way the start-up does.
class CScreenPictures
{
public:
    CScreenPictures() = delete;

    // "RUS" for the Russian interface, "ENG" for every other language.
    static QString languageWord();
    static QImage image(const QString &name);
    // The picture of a name that holds words, in the interface language.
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
    // The arrows that turn the pages of a list or a book.
    static void setPageButtons(CSimpleButton *prev, CSimpleButton *next);

    // A check box or radio button: the "Off" picture for its unchecked states, the "On"
    // picture for its checked ones ("RImageCheckBox", "RImageRadioButton").
    static void setToggle(CSimpleToggle *toggle, const QString &stem);
    static void clearToggle(CSimpleToggle *toggle);

    // The picture at design size, centred on the holder's position.
    static void setCentred(QGraphicsPixmapItem *holder, const QImage &picture);
    // The same, with the picture's left edge at the holder's position and its middle on it.
    static void setLeftAligned(QGraphicsPixmapItem *holder, const QImage &picture);
    static void clear(QGraphicsPixmapItem *holder);
};
