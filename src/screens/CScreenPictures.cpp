/*
 * Turns picture names into images from the resource package and sets them on buttons, toggles and
 * pixmap holders. The language word is looked up at each call, so widgets already filled keep
 * their pictures after a language change until they are set again. The clear functions put null
 * pictures back in place, and the widgets themselves stay with the caller.
 */
#include "CScreenPictures.h"

#include "CMain.h"
#include "CResourceNames.h"
#include "CSimpleButton.h"
#include "CSimpleToggle.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>

QString CScreenPictures::languageWord()
{
    return CResourceNames::langSuffix(LANG::langID());
}

QImage CScreenPictures::image(const QString &name)
{
    return CMain::resourceClass(name).newImage();
}

QImage CScreenPictures::localized(const QString &stem)
{
    return image(stem + languageWord());
}

void CScreenPictures::setButton(CSimpleButton *button, const QString &stem, bool withWords, int looks)
{
    // The language word comes last: stem "X" in the Russian interface gives "XNormalRUS", and
    // without words just "XNormal".
    const QString word = withWords ? languageWord() : QString();
    const auto look = [&](const char *state) { return image(stem + QLatin1String(state) + word); };
    const QImage hover = look("Hover");
    button->setFrameImage(CSimpleButton::STATE_NORMAL, look("Normal"));
    button->setFrameImage(CSimpleButton::STATE_HOVER, hover);
    // Without an "Active" picture the hover image serves twice, and no "Active" name is asked for,
    // as a missing name would fail.
    button->setFrameImage(CSimpleButton::STATE_PRESSED, (looks & LOOKS_WITH_ACTIVE) ? look("Active") : hover);
    if (looks & LOOKS_WITH_DISABLED)
        button->setFrameImage(CSimpleButton::STATE_DISABLED, look("Disabled"));
}

void CScreenPictures::clearButton(CSimpleButton *button)
{
    for (uint state = CSimpleButton::STATE_NORMAL; state <= CSimpleButton::STATE_DISABLED; ++state)
        button->setFrameImage(state, QImage());
}

void CScreenPictures::setPageButtons(CSimpleButton *prev, CSimpleButton *next)
{
    setButton(next, QStringLiteral("RImageButtonNext"), false, LOOKS_NORMAL_HOVER);
    setButton(prev, QStringLiteral("RImageButtonPrev"), false, LOOKS_NORMAL_HOVER);
}

void CScreenPictures::setToggle(CSimpleToggle *toggle, const QString &stem)
{
    const QImage off = image(stem + QStringLiteral("Off"));
    const QImage on = image(stem + QStringLiteral("On"));
    // Each state has two slots, one plain and one with the checked bit added, and both get the
    // same picture whatever the state.
    for (uint state = CSimpleToggle::STATE_NORMAL; state <= CSimpleToggle::STATE_DISABLED; ++state) {
        toggle->setFrameImage(state, off);
        toggle->setFrameImage(state | CSimpleToggle::STATE_CHECKED, on);
    }
}

void CScreenPictures::clearToggle(CSimpleToggle *toggle)
{
    // The upper bound is the last slot that setToggle fills, the disabled state with the checked
    // bit.
    for (uint state = 0; state <= (CSimpleToggle::STATE_DISABLED | CSimpleToggle::STATE_CHECKED); ++state)
        toggle->setFrameImage(state, QImage());
}

void CScreenPictures::setCentred(QGraphicsPixmapItem *holder, const QImage &picture)
{
    holder->setTransformationMode(Qt::SmoothTransformation);
    holder->setPixmap(QPixmap::fromImage(picture));
    // Half the size in design units puts the middle on the holder's position: a 300x80 picture
    // with pixel ratio 2 measures 150x40 and is offset by (-75, -20).
    const QSizeF size = picture.deviceIndependentSize();
    holder->setOffset(-size.width() / 2, -size.height() / 2);
}

void CScreenPictures::setLeftAligned(QGraphicsPixmapItem *holder, const QImage &picture)
{
    // The scaling mode is left as the holder has it; CScreenWidgets::holder already makes it
    // smooth.
    holder->setPixmap(QPixmap::fromImage(picture));
    holder->setOffset(0, -picture.deviceIndependentSize().height() / 2);
}

void CScreenPictures::clear(QGraphicsPixmapItem *holder)
{
    holder->setPixmap(QPixmap());
}
