#pragma once

#include <QImage>
#include <QString>

class CSimpleButton;
class CSimpleCheckBox;
class QGraphicsPixmapItem;

// How the lobby screens take their pictures from the resource package: words in the
// interface language, the three looks of a picture button and the two of a check box.
// Every picture goes through CMain::resourceClass, so a name the package lacks fails
// the way the start-up does.
class CScreenPictures
{
public:
    CScreenPictures() = delete;

    // "RUS" for the Russian interface, "ENG" for every other language.
    static QString languageWord();
    static QImage image(const QString &name);
    // The picture of a name that holds words, in the interface language.
    static QImage localized(const QString &stem);

    // A picture button: stem + "Normal", stem + "Hover" for hover and pressed, and
    // stem + "Disabled" where the button can be disabled; with words, each name ends in
    // the language word.
    static void setButton(CSimpleButton *button, const QString &stem, bool withWords, bool withDisabled);
    static void clearButton(CSimpleButton *button);
    // "RImageCheckBoxOff" for every unticked state, "RImageCheckBoxOn" for the ticked ones.
    static void setCheckBox(CSimpleCheckBox *box);
    static void clearCheckBox(CSimpleCheckBox *box);

    // A picture item showing the picture at design size, centred on the item's position.
    static void setCentred(QGraphicsPixmapItem *item, const QImage &picture);
};
