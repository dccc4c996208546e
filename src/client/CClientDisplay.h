#pragma once

#include "CGameModel.h"
#include "CGameUserEntity.h"
#include "CSavingGameEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class CGameScreenManager;
class CGameScreenObject;
#include "CPullMenu.h"
class QGraphicsItem;
class QGraphicsObject;

// Everything the client engine shows, built once into the display container: the eighteen
// screens under their names, the message box, the chat box and its unread badge, the top
// menu, the exit, ad-offer and entrance-fee dialogs, and the screen switcher. The engine
// reaches the screens only through the members here: it reads their getters and calls
// their setters, and hears their reports through the signals.
class CClientDisplay : public QObject
{
    Q_OBJECT
public:
    // A saved game of the saved-games screen.
    using SavedGame = CSavingGameEntry;

    explicit CClientDisplay(QObject *parent = nullptr);
    ~CClientDisplay() override;

    // The steps of the engine's build, in their order.
    void buildScreens(QGraphicsItem *container);
    void buildMessageBox(QGraphicsItem *container);
    void buildChat(QGraphicsItem *container);
    void buildTopMenu(QGraphicsItem *container);
    void buildDialogs(QGraphicsItem *container);
    void buildSwitcher();

    // ---- Switching ------------------------------------------------------------------------
    CGameScreenManager *switcher() const { return _switcher; }
    CGameScreenObject *screen(const QString &name) const;
    CGameScreenObject *current() const;
    QString currentName() const;
    QString prevName() const;
    void changeScreen(const QString &name);
    void setCurrentEnabled(bool enabled);

    // ---- Message box ----------------------------------------------------------------------
    void showMessage(int preset);
    void hideMessage();
    bool messageShown() const;
    int messageEventID() const;
    // The code of the message on show (the first preset's for a code without one).
    int messageShownCode() const;

    // ---- Top menu -------------------------------------------------------------------------
    CPullMenu *topMenu() const { return _topMenu; }
    void setMenuItemEnabled(int id, bool enabled);
    bool menuItemEnabled(int id) const;
    void hideTopMenu();
    void raiseTopMenu();

    // ---- Dialogs --------------------------------------------------------------------------
    void showExitDialog();
    void hideExitDialog();
    int exitDialogEventID() const;
    void showPayment(int fee, int balance, bool creating);
    void hidePayment();
    int paymentEventID() const;
    void showAdsOffer(int amount, int secondsLeft, bool offerVideo, int prize);
    void hideAdsOffer();
    int adsOfferEventID() const;

    // ---- Chat -----------------------------------------------------------------------------
    bool chatVisible() const;
    void setChatVisible(bool visible);
    QString chatMessage() const;
    void chatCleanup();
    void setChatMessages(const QString &list);
    int chatNewMessages() const;
    int chatEventID() const;
    void chatReset();
    QGraphicsObject *chatBox() const { return _chat; }
    void setNotice(int count);
    void hideNotice();

    // ---- Screens --------------------------------------------------------------------------
    void setWelcomeReady(bool ready);
    void setMainMenuPlayEnabled(bool enabled);
    QString signUpLogin() const;
    QString signUpPassword() const;
    QString registrationLogin() const;
    QString registrationPassword() const;
    QString registrationFullName() const;
    // The typed passwords leave the sign-in and registration fields.
    void clearPasswords();
    void setRecruitGame(const CGameModel &game);
    bool recruitCheckedInvited() const;
    int recruitCurrentPlayerID() const;
    // A new game at the table: init(), then the record.
    void startTable(const CGameModel &game, int userID);
    void setTableGame(const CGameModel &game, int userID);
    int tableCalledID() const;
    int tableCardSelected() const;
    int tableSuitSelected() const;
    void updateTableCards();
    void setJoinGames(const QList<CGameModel> &games, int userID);
    bool joinCheckedJoinGame() const;
    int joinCurrentGameID() const;
    std::optional<CGameUserEntity> selectedPlayer(const QString &screen) const;
    void setSavingGames(const QList<SavedGame> &games);
    int loadCurrentGameID() const;
    void setRatingPlayers(const QList<CGameUserEntity> &players);
    void setInfoPlayer(const CGameUserEntity &player);
    // Profile.
    void setProfile(const QString &avatarSource, const QString &userName, int balance);
    void setProfileBalance(int balance);
    QString profileAvatarFullSource() const;
    QString profileUserName() const;
    void profileLoadAvatar();
    // Options.
    void setPreference(int backsideIndex, bool soundMute, bool musicMute);
    int preferenceBacksideIndex() const;
    bool preferenceSoundMute() const;
    void setPreferenceSoundMute(bool mute);
    bool preferenceMusicMute() const;
    void setPreferenceMusicMute(bool mute);
    // Network.
    struct Network
    {
        int networkID = 0;
        QString localAddress;
        qint64 localPort = 0;
        QString remoteServer; // address[:port], as the field shows it
        QString remoteAddress;
        qint64 remotePort = 0;
        QString remoteWebServer;
    };
    void setNetwork(const Network &network);
    std::optional<Network> network() const;

signals:
    // A screen's own report (notices of its widgets are not reports).
    void screenReport(CGameScreenObject *screen);
    void messageBoxReport();
    void chatReport();
    void badgeClicked();
    void topMenuReport();
    void exitDialogReport();
    void adsOfferReport();
    void paymentReport();

private:
    template <class T> T *as(const QString &name) const;

    QHash<QString, CGameScreenObject *> _screens;
    CGameScreenManager *_switcher = nullptr;
    QPointer<QGraphicsObject> _messageBox;
    QPointer<QGraphicsObject> _chat;
    QPointer<QGraphicsObject> _notice;
    QPointer<CPullMenu> _topMenu;
    QPointer<QGraphicsObject> _exitDialog;
    QPointer<QGraphicsObject> _adsOffer;
    QPointer<QGraphicsObject> _payment;
};
