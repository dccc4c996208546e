#pragma once

#include "CGameScreenObject.h"

#include <QList>

class CSimpleButton;
class QGraphicsSimpleTextItem;

// The about screen: the game's title, its full version, the author, the licence and the
// rights notice in the script face over the credits picture, with a button to the maker's
// web site and an exit. The texts keep the language of the moment the screen was built;
// the pictures take the language of each showing.
class CGameScreenCredits : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int TEXT_COLOR = 0x333333;
    static constexpr qreal TEXT_NARROWING = 0.7; // of the face's width
    static constexpr int TEXT_LEFT = 367;
    static constexpr int LICENSE_LEFT_RUSSIAN = 380;
    static constexpr int RIGHTS_BAND_LEFT = 250; // the rights line is centred in the middle 300 units
    static constexpr int RIGHTS_BAND_WIDTH = 300;
    static constexpr int TITLE_SIZE = 30;
    static constexpr int RIGHTS_SIZE = 22;
    static constexpr QPointF WWW_BUTTON{ 417, 195 };
    static constexpr QPointF EXIT_BUTTON{ 400, 410 };

    CGameScreenCredits();

    // The maker's web address, a setting; empty unless it is a plain http or https address
    // with a host, so nothing else ever reaches the system browser.
    QString www() const override;

    // The five texts, top to bottom: title, version, author, licence, rights.
    const QList<QGraphicsSimpleTextItem *> &texts() const { return _texts; }
    CSimpleButton *buttonWWW() const { return _buttonWWW; }
    CSimpleButton *buttonOk() const { return _buttonOk; }

    // The licence label and the rights line in the interface language.
    static QString licenseText();
    static QString rightsText();

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    QGraphicsSimpleTextItem *addText(const QString &text, int pixelSize);

    QGraphicsSimpleTextItem *_appNameView = nullptr;
    QGraphicsSimpleTextItem *_versionView = nullptr;
    QGraphicsSimpleTextItem *_authorView = nullptr;
    QGraphicsSimpleTextItem *_licenseView = nullptr;
    QGraphicsSimpleTextItem *_rightsView = nullptr;
    QList<QGraphicsSimpleTextItem *> _texts;
    CSimpleButton *_buttonOk = nullptr;
    CSimpleButton *_buttonWWW = nullptr;
};
