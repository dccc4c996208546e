#pragma once

#include "CGameScreenObject.h"

#include <array>

class CCardShirtView;
class CScreenRadioGroup;
class CSimpleButton;
class CSimpleCheckBox;
class CSimpleRadioButton;
class QGraphicsPixmapItem;

// The options screen: the card back of every card view, chosen from the first five backs
// of the package, and the sound and music switches. OK reports EVENT_PREFERENCE and the
// client engine takes the chosen back over. A press on the sound or music box reports
// EVENT_SOUND or EVENT_MUSIC without changing the box: the engine turns the switch over
// and writes it back, and the box follows.
class CGameScreenPreference : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int BACK_CHOICES = 5;

    CGameScreenPreference();

    int backsideIndex() const;
    // Clamped to the five backs offered.
    void setBacksideIndex(int index);

    bool soundMute() const { return !_soundOn; }
    void setSoundMute(bool mute);
    bool musicMute() const { return !_musicOn; }
    void setMusicMute(bool mute);

    CCardShirtView *back(int index) const { return _backs[index]; }
    CSimpleRadioButton *radio(int index) const;
    CSimpleCheckBox *soundBox() const { return _soundBox; }
    CSimpleCheckBox *musicBox() const { return _musicBox; }
    CSimpleButton *okButton() const { return _ok; }

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    CSimpleCheckBox *addSwitch(int id, const QPointF &pos);

    CScreenRadioGroup *_group = nullptr;
    std::array<CCardShirtView *, BACK_CHOICES> _backs{};
    QGraphicsPixmapItem *_panel = nullptr;
    QGraphicsPixmapItem *_heading = nullptr;
    QGraphicsPixmapItem *_soundLabel = nullptr;
    QGraphicsPixmapItem *_musicLabel = nullptr;
    CSimpleCheckBox *_soundBox = nullptr;
    CSimpleCheckBox *_musicBox = nullptr;
    CSimpleButton *_ok = nullptr;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _built = false;
};
