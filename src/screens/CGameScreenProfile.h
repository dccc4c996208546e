#pragma once

#include "CGameScreenObject.h"

class CAvatarPicker;
class CAvatarView;
class CGameDialogConfirm;
class CScreenFields;
class CSimpleButton;
class CSimpleEdit;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

// The profile screen: the signed-in person's name and avatar picture, the coin balance,
// and the ways to delete the avatar or the whole profile and to open the player card.
//
// Save is enabled while the name differs from the one last set or saved, or the avatar has
// changed (a new picture, a confirmed deletion, or a picture that finished loading); a
// press disables it again and reports EVENT_PROFILE_SAVE. The avatar's tag is that
// avatar-changed flag. Deleting the avatar is carried out here after the confirmation and
// reaches the server with the next save; deleting the profile is reported
// (EVENT_PROFILE_DELETE) only after the confirmation's Yes.
class CGameScreenProfile : public CGameScreenObject
{
    Q_OBJECT
public:
    CGameScreenProfile();
    ~CGameScreenProfile() override;

    CAvatarView *avatar() const { return _avatar; }

    // The name field's text exactly as typed.
    QString userName() const;
    // Puts the name into the field and makes it the name that Save compares against.
    void setUserName(const QString &name);
    void setUserBalance(int balance);

    // Lets the person choose a new picture: the camera where it can be used, else a file.
    void doLoadAvatar();

    bool avatarChanged() const;

    CSimpleEdit *nameField() const { return _name; }
    CScreenFields *fields() const { return _fields; }
    CGameDialogConfirm *confirm() const { return _confirm; }
    CSimpleButton *okButton() const { return _ok; }
    CSimpleButton *loadAvatarButton() const { return _loadAvatar; }
    CSimpleButton *deleteAvatarButton() const { return _deleteAvatar; }
    CSimpleButton *saveButton() const { return _save; }
    CSimpleButton *deleteProfileButton() const { return _deleteProfile; }
    CSimpleButton *playerCardButton() const { return _playerCard; }
    CSimpleButton *balanceButton() const { return _balance; }
    QGraphicsSimpleTextItem *balanceValue() const { return _balanceValue; }
    QGraphicsPixmapItem *coin() const { return _coin; }

protected:
    void loadPictures() override;
    void releasePictures() override;
    void buttonPressed(CSimpleButton *button) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void setAvatarChanged(bool changed);
    void updateDeleteAvatar();
    void onNameEdited();
    void onPicked(const QString &path);
    void onConfirm();
    void placeBalance();
    void showBalancePart();

    CAvatarView *_avatar = nullptr;
    CAvatarPicker *_picker = nullptr;
    CScreenFields *_fields = nullptr;
    CSimpleEdit *_name = nullptr;
    QString _referenceName;
    QGraphicsPixmapItem *_panel = nullptr;
    QGraphicsPixmapItem *_title = nullptr;
    QGraphicsPixmapItem *_nameLabel = nullptr;
    QGraphicsSimpleTextItem *_balanceCaption = nullptr;
    QGraphicsSimpleTextItem *_balanceValue = nullptr;
    QGraphicsPixmapItem *_coin = nullptr;
    CSimpleButton *_ok = nullptr;
    CSimpleButton *_loadAvatar = nullptr;
    CSimpleButton *_deleteAvatar = nullptr;
    CSimpleButton *_save = nullptr;
    CSimpleButton *_deleteProfile = nullptr;
    CSimpleButton *_playerCard = nullptr;
    CSimpleButton *_balance = nullptr;
    CGameDialogConfirm *_confirm = nullptr;
    bool _built = false;
    bool _placed = false;
};
