/*
 * Offers a row of card backs, each paired with a radio button, and two switches whose state is
 * decided outside the screen. The radio group holds the chosen back, and a press on a preview is
 * passed on to it. For sound and music control goes round in a loop: the box signals a press, the
 * handler made in addSwitch reports the event, and a later call to setSoundMute or setMusicMute
 * writes the flag and the box together.
 */
#include "CGameScreenPreference.h"

#include "CCardShirtView.h"
#include "CGameEvent.h"
#include "CPaintedItem.h"
#include "CScreenPictures.h"
#include "CScreenRadioGroup.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleRadioButton.h"

#include <QGraphicsPixmapItem>
#include <algorithm>

namespace {

// Layout of the options screen, in design units.
struct Layout
{
    static constexpr QPointF PANEL{ 400, 222 };
    static constexpr QPointF HEADING{ 400, 92 };
    static constexpr qreal BACK_Y = 178;
    // Five backs at 180 + k * 110 run from 180 to 620, which is even about the panel's centre at
    // 400.
    static constexpr qreal BACK_FIRST_X = 180;
    static constexpr qreal BACK_STEP = 110;
    static constexpr QSizeF BACK_TARGET{ 72, 104 };
    static constexpr qreal RADIO_Y = 254;
    static constexpr int TOGGLE_RADIUS = 15;
    static constexpr qreal SWITCH_Y = 320;
    static constexpr qreal SOUND_X = 260;
    static constexpr qreal MUSIC_X = 450;
    static constexpr qreal LABEL_GAP = 24;
    static constexpr QPointF OK{ 400, 410 };
};

} // namespace

CGameScreenPreference::CGameScreenPreference()
{
    _panel = CScreenWidgets::holder(this, Layout::PANEL);
    _heading = CScreenWidgets::holder(this, Layout::HEADING);
    _group = new CScreenRadioGroup(this);
    for (int k = 0; k < BACK_CHOICES; ++k) {
        const qreal x = Layout::BACK_FIRST_X + k * Layout::BACK_STEP;
        _backs[k] = new CCardShirtView(this);
        _backs[k]->setPos(x, Layout::BACK_Y);
        _backs[k]->setIndex(k);
        // The preview takes no mouse buttons itself; the target created next lies over the same
        // spot and handles the press.
        _backs[k]->setAcceptedMouseButtons(Qt::NoButton);
        // The whole preview is one target: a press there is a press on its radio button.
        auto *target = new CPaintedItem(this);
        target->setPos(x, Layout::BACK_Y);
        // The rectangle is centred on the target's own origin, as setPos gives the middle of the
        // preview: it runs from -36 to 36 across and from -52 to 52 down.
        target->setRect(QRectF(QPointF(-Layout::BACK_TARGET.width() / 2, -Layout::BACK_TARGET.height() / 2),
            Layout::BACK_TARGET));
        // k is copied into the handler, so each target keeps its own index. It matches the radio
        // button that the same pass adds to the group below.
        target->onPress = [this, k](QGraphicsSceneMouseEvent *) { _group->press(k); };
        target->updateInput();

        auto *radio = new CSimpleRadioButton(Layout::TOGGLE_RADIUS, this);
        radio->setPos(x, Layout::RADIO_Y);
        _group->add(radio);
    }

    _soundBox = addSwitch(CGameEvent::EVENT_SOUND, { Layout::SOUND_X, Layout::SWITCH_Y });
    _musicBox = addSwitch(CGameEvent::EVENT_MUSIC, { Layout::MUSIC_X, Layout::SWITCH_Y });
    // The boxes take their first state from the flags, so both agree before any setter is called.
    _soundBox->setChecked(_soundOn);
    _musicBox->setChecked(_musicOn);
    _soundLabel = CScreenWidgets::holder(this, { Layout::SOUND_X + Layout::LABEL_GAP, Layout::SWITCH_Y });
    _musicLabel = CScreenWidgets::holder(this, { Layout::MUSIC_X + Layout::LABEL_GAP, Layout::SWITCH_Y });

    _ok = CScreenWidgets::button(this, CGameEvent::EVENT_PREFERENCE, Layout::OK);
    connectButton(_ok);
    _built = true;
}

CSimpleCheckBox *CGameScreenPreference::addSwitch(int id, const QPointF &pos)
{
    auto *box = new CSimpleCheckBox(Layout::TOGGLE_RADIUS, this);
    box->setPos(pos);
    // The event number is kept on the box, which lets one handler serve both switches.
    box->id = id;
    // The box reports the press; the engine decides and the box follows its answer.
    connect(box, &CSimpleCheckBox::changed, this, [this, box] {
        // Only the press itself counts; any other event the box signals is dropped, so one click
        // is not reported twice.
        if (box->eventID() != CSimpleCheckBox::EVENT_BUTTON_DOWN)
            return;
        playClick();
        setEventID(box->id.toInt());
    });
    return box;
}

int CGameScreenPreference::backsideIndex() const
{
    return _group->selected();
}

void CGameScreenPreference::setBacksideIndex(int index)
{
    // An index out of range picks the nearest end: 7 becomes 4 and -1 becomes 0.
    const int clamped = std::clamp(index, 0, BACK_CHOICES - 1);
    // Choosing the back that is already selected does not go through the group again.
    if (clamped != _group->selected())
        _group->select(clamped);
}

void CGameScreenPreference::setSoundMute(bool mute)
{
    // The flag holds the opposite of mute, so a ticked box means that sound is on. The box is
    // written even when the flag stays the same, which brings it back in line with the flag.
    _soundOn = !mute;
    _soundBox->setChecked(_soundOn);
}

void CGameScreenPreference::setMusicMute(bool mute)
{
    _musicOn = !mute;
    _musicBox->setChecked(_musicOn);
}

CSimpleRadioButton *CGameScreenPreference::radio(int index) const
{
    return _group->buttons().value(index);
}

void CGameScreenPreference::loadPictures()
{
    // Until the constructor has finished, some of the items used below do not exist.
    if (!_built)
        return;
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    CScreenPictures::setCentred(_panel, CScreenPictures::image(QStringLiteral("RImageDialogWideBg")));
    CScreenPictures::setCentred(
        _heading, CScreenPictures::localized(QStringLiteral("RImageLabelCardBackside")));
    // The card views get no picture here; only the toggles, labels, panel and button do.
    for (CSimpleRadioButton *radio : _group->buttons())
        CScreenPictures::setToggle(radio, QStringLiteral("RImageRadioButton"));
    CScreenPictures::setToggle(_soundBox, QStringLiteral("RImageCheckBox"));
    CScreenPictures::setToggle(_musicBox, QStringLiteral("RImageCheckBox"));
    CScreenPictures::setLeftAligned(
        _soundLabel, CScreenPictures::localized(QStringLiteral("RImageLabelSound")));
    CScreenPictures::setLeftAligned(
        _musicLabel, CScreenPictures::localized(QStringLiteral("RImageLabelMusic")));
    CScreenPictures::setButton(
        _ok, QStringLiteral("RImageButtonOk"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
}

void CGameScreenPreference::releasePictures()
{
    if (!_built)
        return;
    // Only pictures are dropped. The chosen back and both switches keep their state for the next
    // loadPictures.
    for (QGraphicsPixmapItem *item : { _panel, _heading, _soundLabel, _musicLabel })
        CScreenPictures::clear(item);
    for (CSimpleRadioButton *radio : _group->buttons())
        CScreenPictures::clearToggle(radio);
    CScreenPictures::clearToggle(_soundBox);
    CScreenPictures::clearToggle(_musicBox);
    CScreenPictures::clearButton(_ok);
}
