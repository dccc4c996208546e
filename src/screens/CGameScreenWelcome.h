#pragma once

#include "CGameScreenObject.h"

#include <QList>
#include <QPointF>

class CFlashLight;
class CSimpleButton;
class QGraphicsPixmapItem;

// The title screen, the first one shown and the one to start over from: the game's title
// with five twinkling lights and, once the client engine is ready, the Enter button.
class CGameScreenWelcome : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int LIGHTS = 5;
    static constexpr int TITLE_ABOVE_CENTRE = 17;
    static constexpr int ENTER_Y = 398;
    // The lights' centres over the title of each language.
    static const QList<QPointF> &lightPositions(bool russian);

    CGameScreenWelcome();

    // Shows the Enter button when true, hides it when false.
    void setReady(bool ready);

    const QList<CFlashLight *> &lights() const { return _lights; }
    CSimpleButton *buttonEnter() const { return _buttonEnter; }
    QImage title() const { return _titlePicture; }

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    QGraphicsPixmapItem *_title = nullptr;
    QImage _titlePicture;
    QList<CFlashLight *> _lights;
    QList<int> _tempos;
    bool _temposGiven = false;
    CSimpleButton *_buttonEnter = nullptr;
};
