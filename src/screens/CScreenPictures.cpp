#include "CScreenPictures.h"

#include "CMain.h"
#include "CResourceNames.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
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

void CScreenPictures::setButton(CSimpleButton *button, const QString &stem, bool withWords, bool withDisabled)
{
    const QString word = withWords ? languageWord() : QString();
    const QImage normal = image(stem + QStringLiteral("Normal") + word);
    const QImage hover = image(stem + QStringLiteral("Hover") + word);
    button->setFrameImage(CSimpleButton::STATE_NORMAL, normal);
    button->setFrameImage(CSimpleButton::STATE_HOVER, hover);
    button->setFrameImage(CSimpleButton::STATE_PRESSED, hover);
    if (withDisabled)
        button->setFrameImage(CSimpleButton::STATE_DISABLED, image(stem + QStringLiteral("Disabled") + word));
}

void CScreenPictures::clearButton(CSimpleButton *button)
{
    for (uint state = CSimpleButton::STATE_NORMAL; state <= CSimpleButton::STATE_DISABLED; ++state)
        button->setFrameImage(state, QImage());
}

void CScreenPictures::setCheckBox(CSimpleCheckBox *box)
{
    const QImage off = image(QStringLiteral("RImageCheckBoxOff"));
    const QImage on = image(QStringLiteral("RImageCheckBoxOn"));
    for (uint state = CSimpleToggle::STATE_NORMAL; state <= CSimpleToggle::STATE_PRESSED; ++state) {
        box->setFrameImage(state, off);
        box->setFrameImage(state | CSimpleToggle::STATE_CHECKED, on);
    }
}

void CScreenPictures::clearCheckBox(CSimpleCheckBox *box)
{
    for (uint state = 0; state < 8; ++state)
        box->setFrameImage(state, QImage());
}

void CScreenPictures::setCentred(QGraphicsPixmapItem *item, const QImage &picture)
{
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setPixmap(QPixmap::fromImage(picture));
    const QSizeF size = picture.isNull() ? QSizeF() : QSizeF(picture.size()) / picture.devicePixelRatio();
    item->setOffset(-size.width() / 2, -size.height() / 2);
}
