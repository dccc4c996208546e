/*
 * Lays out five lines of text once, in the constructor, and afterwards changes only pictures.
 * addText() makes each line and appends it to _texts, so the order of the calls is the order
 * texts() gives. loadPictures() fills the background and both buttons, releasePictures() empties
 * the buttons, and www() checks the configured web address before handing it on.
 */
#include "CGameScreenCredits.h"

#include "CGameEvent.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CWidgetKit.h"
#include "LANG.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QTransform>
#include <QUrl>

namespace {
constexpr int TITLE_TOP = 62;
constexpr int VERSION_TOP = 99;
constexpr int AUTHOR_TOP = 136;
constexpr int LICENSE_TOP = 212;
constexpr int RIGHTS_TOP = 290;
} // namespace

CGameScreenCredits::CGameScreenCredits()
{
    _appNameView = addText(LANG::getString(QStringLiteral("L_APP_NAME")), TITLE_SIZE);
    _appNameView->setPos(TEXT_LEFT, TITLE_TOP);
    _versionView = addText(CMain::fullVersion(), TITLE_SIZE);
    _versionView->setPos(TEXT_LEFT, VERSION_TOP);
    _authorView = addText(LANG::getString(QStringLiteral("L_APP_AUTHOR")), TITLE_SIZE);
    _authorView->setPos(TEXT_LEFT, AUTHOR_TOP);
    _licenseView = addText(licenseText(), TITLE_SIZE);
    // The Russian licence line starts 13 units further right than the lines above it, at 380
    // instead of 367.
    _licenseView->setPos(LANG::isRussian() ? LICENSE_LEFT_RUSSIAN : TEXT_LEFT, LICENSE_TOP);
    _rightsView = addText(rightsText(), RIGHTS_SIZE);
    const qreal rightsWidth = _rightsView->boundingRect().width() * TEXT_NARROWING;
    _rightsView->setPos(RIGHTS_BAND_LEFT + (RIGHTS_BAND_WIDTH - rightsWidth) / 2, RIGHTS_TOP);

    _buttonWWW = CScreenWidgets::button(this, CGameEvent::EVENT_WWW, WWW_BUTTON);
    _buttonOk = CScreenWidgets::button(this, CGameEvent::EVENT_CLOSED, EXIT_BUTTON);
    connectButton(_buttonWWW);
    connectButton(_buttonOk);
}

QString CGameScreenCredits::licenseText()
{
    return LANG::isRussian() ? QStringLiteral("GNU GPL 3.0 или новее")
                             : QStringLiteral("GNU GPL 3.0 or later");
}

QString CGameScreenCredits::rightsText()
{
    return LANG::isRussian() ? QStringLiteral("© 2024–2026 Команда «Кеструма»")
                             : QStringLiteral("© 2024–2026 The Kestrum team");
}

QGraphicsSimpleTextItem *CGameScreenCredits::addText(const QString &text, int pixelSize)
{
    auto *item = new QGraphicsSimpleTextItem(text, this);
    item->setFont(CWidgetKit::font(CResourceNames::FONT_MARCK_SCRIPT, pixelSize));
    // Narrowed as a whole: a face without narrow cuts would only be spaced out.
    item->setTransform(QTransform::fromScale(TEXT_NARROWING, 1));
    item->setBrush(CWidgetKit::color(TEXT_COLOR));
    // The text takes no presses, so they go to whatever lies under it.
    item->setAcceptedMouseButtons(Qt::NoButton);
    applyTextBlur(item);
    _texts.append(item);
    return item;
}

QString CGameScreenCredits::www() const
{
    const QString address = CMain::AUTHOR_WWW();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return QString();
    // Returned as the setting spells it, not in the form QUrl would write.
    return address;
}

void CGameScreenCredits::loadPictures()
{
    CScreenPictures::setButton(
        _buttonWWW, QStringLiteral("RImageButtonWWW"), false, CScreenPictures::LOOKS_NORMAL_HOVER);
    setBackground(CScreenPictures::localized(QStringLiteral("RImageCredits")));
    CScreenPictures::setButton(
        _buttonOk, QStringLiteral("RImageButtonExit"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
}

void CGameScreenCredits::releasePictures()
{
    CScreenPictures::clearButton(_buttonWWW);
    CScreenPictures::clearButton(_buttonOk);
}
