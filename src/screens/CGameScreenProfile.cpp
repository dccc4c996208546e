/*
 * Lets the player edit a name and an avatar and keeps track of whether there is anything to save.
 * Two pieces of state decide that: the reference name, taken from setUserName or the last press on
 * save, and a changed flag stored in the avatar view's tag. Presses arrive in buttonPressed, which
 * sends the two deletions to the confirm dialog and reports the others; onConfirm then acts on the
 * answer. The balance line is laid out from measured text widths and shown only when some game has
 * a cost.
 */
#include "CGameScreenProfile.h"

#include "CAvatarPicker.h"
#include "CAvatarView.h"
#include "CGameDialogConfirm.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CInputRules.h"
#include "CScreenFields.h"
#include "CScreenPictures.h"
#include "CScreenText.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

namespace {

// Layout of the profile screen, in design units.
struct Layout
{
    static constexpr QPointF PANEL{ 400, 222 };
    static constexpr QPointF TITLE{ 400, 96 };
    static constexpr QPointF AVATAR{ 215, 196 };
    static constexpr qreal AVATAR_SCALE = 1.25;
    static constexpr qreal NAME_X = 320;
    static constexpr qreal NAME_LABEL_Y = 152;
    static constexpr qreal NAME_Y = 168;
    static constexpr int NAME_WIDTH = 330;
    static constexpr int NAME_HEIGHT = 32;
    static constexpr qreal BALANCE_Y = 238;
    static constexpr int BALANCE_TEXT_SIZE = 26;
    static constexpr qreal BALANCE_GAP = 8;
    static constexpr qreal ICON_Y = 318;
    static constexpr qreal LOAD_AVATAR_X = 180;
    static constexpr qreal DELETE_AVATAR_X = 250;
    static constexpr qreal SAVE_X = 350;
    static constexpr qreal PLAYER_CARD_X = 420;
    static constexpr qreal BALANCE_X = 490;
    static constexpr qreal DELETE_PROFILE_X = 620;
    static constexpr QPointF OK{ 400, 410 };
    static constexpr QPointF DIALOG{ 400, 225 };
};

// The table sizes whose cost showBalancePart looks up.
constexpr int PLAYER_COUNTS[] = { 2, 3, 4 };

} // namespace

CGameScreenProfile::CGameScreenProfile()
{
    _panel = CScreenWidgets::holder(this, Layout::PANEL);
    _title = CScreenWidgets::holder(this, Layout::TITLE);

    _avatar = new CAvatarView(this);
    _avatar->setPos(Layout::AVATAR);
    _avatar->setScale(Layout::AVATAR_SCALE);
    // The view's tag serves as the avatar-changed flag, read and written through avatarChanged and
    // setAvatarChanged.
    _avatar->tag = false;
    // The handler reaches _deleteAvatar, which is created further down, so the view must not be
    // given a picture earlier in this constructor.
    connect(_avatar, &CAvatarView::changed, this, [this] {
        // A picture for the current source has finished loading.
        setAvatarChanged(true);
        updateDeleteAvatar();
    });
    _picker = new CAvatarPicker(this);
    connect(_picker, &CAvatarPicker::picked, this, &CGameScreenProfile::onPicked);

    _nameLabel = CScreenWidgets::holder(this, { Layout::NAME_X, Layout::NAME_LABEL_Y });
    _fields = new CScreenFields(this);
    _name = _fields->add({ Layout::NAME_X, Layout::NAME_Y }, Layout::NAME_WIDTH, Layout::NAME_HEIGHT,
        CInputRules::FULL_NAME_MAX, false);
    connect(_fields, &CScreenFields::edited, this, &CGameScreenProfile::onNameEdited);

    _balanceCaption = CScreenText::label(this, Layout::BALANCE_TEXT_SIZE);
    _balanceCaption->setText(LANG::getString(QStringLiteral("L_PLAYER_BALANCE")));
    _balanceValue = CScreenText::label(this, Layout::BALANCE_TEXT_SIZE, CScreenText::GOLD);
    _coin = CScreenWidgets::holder(this, {});
    CScreenPictures::setLeftAligned(_coin, CScreenPictures::image(QStringLiteral("RImageCoin")));
    // Has to follow the caption, the value and the coin, because placeBalance measures or moves
    // all three.
    setUserBalance(0);

    // The icon buttons share one row, so only the event and the x position differ.
    const auto iconButton = [this](int id, qreal x) {
        CSimpleButton *b = CScreenWidgets::button(this, id, { x, Layout::ICON_Y });
        connectButton(b);
        return b;
    };
    _loadAvatar = iconButton(CGameEvent::EVENT_AVATAR_LOAD, Layout::LOAD_AVATAR_X);
    _deleteAvatar = iconButton(CGameEvent::EVENT_AVATAR_DELETE, Layout::DELETE_AVATAR_X);
    _save = iconButton(CGameEvent::EVENT_PROFILE_SAVE, Layout::SAVE_X);
    _playerCard = iconButton(CGameEvent::EVENT_PLAYER_INFO, Layout::PLAYER_CARD_X);
    _balance = iconButton(CGameEvent::EVENT_BALANCE, Layout::BALANCE_X);
    _deleteProfile = iconButton(CGameEvent::EVENT_PROFILE_DELETE, Layout::DELETE_PROFILE_X);
    _ok = CScreenWidgets::button(this, CGameEvent::EVENT_CLOSED, Layout::OK);
    connectButton(_ok);
    // Nothing has been edited yet; onNameEdited, onPicked or onConfirm enables the button later.
    _save->setEnabled(false);
    // Hidden until showBalancePart has looked at the costs.
    _balance->hide();
    updateDeleteAvatar();

    // Created after the other parts, so by Qt's default order of siblings the dialog lies above
    // them.
    _confirm = new CGameDialogConfirm(this);
    _confirm->setPos(Layout::DIALOG);
    _confirm->hide();
    connect(_confirm, &CGameDialogConfirm::changed, this, &CGameScreenProfile::onConfirm);
    _built = true;
}

CGameScreenProfile::~CGameScreenProfile() = default;

QString CGameScreenProfile::userName() const
{
    return _name->text();
}

void CGameScreenProfile::setUserName(const QString &name)
{
    _name->setText(name);
    // The given name becomes the one that later edits are compared with.
    _referenceName = name;
}

void CGameScreenProfile::setUserBalance(int balance)
{
    _balanceValue->setText(QString::number(balance));
    // The number's width changes with its digits, so the coin has to be placed again.
    placeBalance();
}

void CGameScreenProfile::doLoadAvatar()
{
    // The result comes back through the picker's signal to onPicked.
    _picker->pick();
}

bool CGameScreenProfile::avatarChanged() const
{
    return _avatar->tag.toBool();
}

void CGameScreenProfile::setAvatarChanged(bool changed)
{
    _avatar->tag = changed;
}

void CGameScreenProfile::updateDeleteAvatar()
{
    // An empty source means there is no avatar to delete.
    _deleteAvatar->setEnabled(!_avatar->imageSrc().isEmpty());
}

void CGameScreenProfile::onNameEdited()
{
    // With the reference name "Ann", typing "Anna" enables saving and going back to "Ann" disables
    // it again, unless the avatar has changed as well.
    _save->setEnabled(_name->text() != _referenceName || avatarChanged());
}

void CGameScreenProfile::onPicked(const QString &path)
{
    // The picture already shown changes nothing.
    if (path.isEmpty() || path == _avatar->imageSrc())
        return;
    setAvatarChanged(true);
    _avatar->setImageSrc(path);
    // onNameEdited runs only for edits in the name field, so a new picture has to enable saving
    // here.
    _save->setEnabled(true);
    updateDeleteAvatar();
}

void CGameScreenProfile::buttonPressed(CSimpleButton *button)
{
    // Both deletions end here with a question. reportButton is not reached, so the press has no
    // further effect until onConfirm.
    if (button == _deleteAvatar || button == _deleteProfile) {
        playClick();
        _confirm->showMessage(button == _deleteAvatar ? CGameDialogConfirm::ID_MESSAGE_AVATAR_DELETE
                                                      : CGameDialogConfirm::ID_MESSAGE_PROFILE_DELETE);
        return;
    }
    if (button == _save) {
        // The present name becomes the new reference and the avatar counts as unchanged, so the
        // next edit is measured from this point.
        _save->setEnabled(false);
        setAvatarChanged(false);
        _referenceName = _name->text();
    }
    reportButton(button);
}

void CGameScreenProfile::onConfirm()
{
    // The dialog closes on whatever answer it gives; the switch only decides what else happens.
    _confirm->hide();
    switch (_confirm->eventID()) {
    case CGameEvent::EVENT_AVATAR_DELETE:
        // Nothing reaches the server before the next save.
        _avatar->setImageSrc(QString());
        // Removing the picture is a change to be saved, just like picking a new one.
        setAvatarChanged(true);
        _save->setEnabled(true);
        updateDeleteAvatar();
        break;
    case CGameEvent::EVENT_PROFILE_DELETE:
        // Unlike the avatar, the profile is not changed here; the event is only passed on.
        setEventID(CGameEvent::EVENT_PROFILE_DELETE);
        break;
    default:
        break;
    }
}

void CGameScreenProfile::placeBalance()
{
    const qreal y = Layout::BALANCE_Y;
    CScreenText::placeLeft(_balanceCaption, Layout::NAME_X, y);
    // Each part starts where the one before it ends, plus a gap of 8. With a caption 100 wide the
    // value starts at 320 + 100 + 8 = 428, and with a value 40 wide the coin goes to 428 + 40 + 8
    // = 476.
    const qreal valueX = Layout::NAME_X + CScreenText::width(_balanceCaption) + Layout::BALANCE_GAP;
    CScreenText::placeLeft(_balanceValue, valueX, y);
    _coin->setPos(valueX + CScreenText::width(_balanceValue) + Layout::BALANCE_GAP, y);
}

void CGameScreenProfile::showBalancePart()
{
    bool fees = false;
    // One table size with a cost above zero is enough to show the balance.
    for (int players : PLAYER_COUNTS)
        fees = fees || CGameModel::getCostGame(players) > 0;
    // The parts have different types, so the list names their common base type; it could not be
    // deduced from the pointers.
    for (QGraphicsItem *part :
        std::initializer_list<QGraphicsItem *>{ _balanceCaption, _balanceValue, _coin, _balance })
        part->setVisible(fees);
}

void CGameScreenProfile::loadPictures()
{
    // Some of the items used below are still null until the constructor has finished.
    if (!_built)
        return;
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    CScreenPictures::setCentred(_panel, CScreenPictures::image(QStringLiteral("RImageDialogWideBg")));
    CScreenPictures::setCentred(_title, CScreenPictures::localized(QStringLiteral("RImageTitleProfile")));
    const QImage nameLabel = CScreenPictures::localized(QStringLiteral("RImageLabelFullName"));
    CScreenPictures::setLeftAligned(_nameLabel, nameLabel);
    _fields->setLabel(_name, nameLabel);
    CScreenPictures::setButton(
        _ok, QStringLiteral("RImageButtonOk"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    // The looks are flags joined into one value. The disabled look is needed because save and
    // avatar deletion are switched off at times.
    const int icon = CScreenPictures::LOOKS_WITH_ACTIVE | CScreenPictures::LOOKS_WITH_DISABLED;
    CScreenPictures::setButton(_loadAvatar, QStringLiteral("RImageButtonAvatarLoad"), false, icon);
    CScreenPictures::setButton(_deleteAvatar, QStringLiteral("RImageButtonAvatarDelete"), false, icon);
    CScreenPictures::setButton(_save, QStringLiteral("RImageButtonProfileSave"), false, icon);
    CScreenPictures::setButton(_deleteProfile, QStringLiteral("RImageButtonProfileDelete"), false, icon);
    CScreenPictures::setButton(_playerCard, QStringLiteral("RImageButtonInfo"), false, icon);
    CScreenPictures::setButton(_balance, QStringLiteral("RImageButtonBalance"), false, icon);
    // Asked again on each load, so a cost that has changed since the last one is taken into
    // account.
    showBalancePart();
    _name->setFocus();
}

void CGameScreenProfile::releasePictures()
{
    if (!_built)
        return;
    // The coin stays: it was taken once, when the screen was built.
    for (QGraphicsPixmapItem *item : { _panel, _title, _nameLabel })
        CScreenPictures::clear(item);
    // An empty image takes the place of the label set in loadPictures; the name itself stays in
    // the field.
    _fields->setLabel(_name, QImage());
    for (CSimpleButton *b : { _ok, _loadAvatar, _deleteAvatar, _save, _deleteProfile, _playerCard, _balance })
        CScreenPictures::clearButton(b);
}

QVariant CGameScreenProfile::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Gives the name field the focus once, on first entering a scene, because an item without a
    // scene cannot gain it. The value is the new scene and is null when the item is taken out, and
    // _placed keeps a later move from taking the focus again.
    if (change == ItemSceneHasChanged && _built && !_placed && value.value<QGraphicsScene *>()) {
        _placed = true;
        _name->setFocus();
    }
    // The base class still has to see the change, whether or not it was handled above.
    return CGameScreenObject::itemChange(change, value);
}
