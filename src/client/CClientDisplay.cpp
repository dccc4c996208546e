#include "CClientDisplay.h"

#include "CGameDef.h"
#include "CGameScreenManager.h"
#include "CGameScreenObject.h"
#include "CMain.h"
#include "CPaintedItem.h"
#include "CPlaceholderScreen.h"
#include "CPullMenu.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "ZOrder.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

#include <functional>

// Screens and dialogs of the other libraries. Until one is part of the build its slot
// holds a placeholder, and the members that would reach it do nothing.
#include "CGameScreenWelcome.h"
#define HAS_WELCOME 1
#include "CGameScreenSignUp.h"
#define HAS_SIGNUP 1
#include "CGameScreenMainMenu.h"
#define HAS_MAIN_MENU 1
#include "CGameScreenRegistration.h"
#define HAS_REGISTRATION 1
#include "CGameScreenSelectGame.h"
#define HAS_SELECT_GAME 1
#include "CGameScreenRating.h"
#define HAS_RATING 1
#include "CGameScreenIntro.h"
#define HAS_INTRO 1
#include "CGameScreenRecruit.h"
#define HAS_RECRUIT 1
#include "CGameScreenInfo.h"
#define HAS_INFO 1
#include "CGameScreenRules.h"
#define HAS_RULES 1
#include "CGameScreenJoinGame.h"
#define HAS_JOIN_GAME 1
#include "CGameScreenLoadGame.h"
#define HAS_LOAD_GAME 1
#include "CGameScreenNetwork.h"
#define HAS_NETWORK 1
#include "CGameScreenPreference.h"
#define HAS_PREFERENCE 1
#include "CGameScreenHelp.h"
#define HAS_HELP 1
#include "CGameScreenCredits.h"
#define HAS_CREDITS 1
#include "CGameScreenProfile.h"
#define HAS_PROFILE 1
#include "CAvatarView.h"
#include "CGameScreenGame.h"
#define HAS_GAME 1
#include "CGameMessageBox.h"
#define HAS_MESSAGE_BOX 1
#include "CGameDialogConfirm.h"
#define HAS_CONFIRM 1
#include "CGameDialogPaymentWarning.h"
#define HAS_PAYMENT 1
#include "CAdsOffer.h"
#define HAS_ADS_OFFER 1
#include "CGameChatBox.h"
#include "CNoticeView.h"
#define HAS_CHAT 1

namespace {

using Factory = std::function<CGameScreenObject *()>;

template <class T> Factory factory()
{
    return [] { return new T(); };
}

Factory placeholder()
{
    return [] { return new CPlaceholderScreen(); };
}

// The build order of the screens and who makes each.
QList<QPair<QString, Factory>> screenFactories()
{
    using N = CScreenNames;
    return {
#ifdef HAS_WELCOME
        { N::GAME_SCREEN_WELCOME, factory<CGameScreenWelcome>() },
#else
        { N::GAME_SCREEN_WELCOME, placeholder() },
#endif
#ifdef HAS_INTRO
        { N::GAME_SCREEN_INTRO, factory<CGameScreenIntro>() },
#else
        { N::GAME_SCREEN_INTRO, placeholder() },
#endif
#ifdef HAS_SIGNUP
        { N::GAME_SCREEN_SIGNUP, factory<CGameScreenSignUp>() },
#else
        { N::GAME_SCREEN_SIGNUP, placeholder() },
#endif
#ifdef HAS_MAIN_MENU
        { N::GAME_SCREEN_MAIN_MENU, factory<CGameScreenMainMenu>() },
#else
        { N::GAME_SCREEN_MAIN_MENU, placeholder() },
#endif
#ifdef HAS_REGISTRATION
        { N::GAME_SCREEN_REGISTRATION, factory<CGameScreenRegistration>() },
#else
        { N::GAME_SCREEN_REGISTRATION, placeholder() },
#endif
#ifdef HAS_SELECT_GAME
        { N::GAME_SCREEN_SELECT_GAME, factory<CGameScreenSelectGame>() },
#else
        { N::GAME_SCREEN_SELECT_GAME, placeholder() },
#endif
#ifdef HAS_RECRUIT
        { N::GAME_SCREEN_RECRUIT, factory<CGameScreenRecruit>() },
#else
        { N::GAME_SCREEN_RECRUIT, placeholder() },
#endif
#ifdef HAS_GAME
        { N::GAME_SCREEN_GAME, factory<CGameScreenGame>() },
#else
        { N::GAME_SCREEN_GAME, placeholder() },
#endif
#ifdef HAS_RATING
        { N::GAME_SCREEN_RATING, factory<CGameScreenRating>() },
#else
        { N::GAME_SCREEN_RATING, placeholder() },
#endif
#ifdef HAS_INFO
        { N::GAME_SCREEN_INFO, factory<CGameScreenInfo>() },
#else
        { N::GAME_SCREEN_INFO, placeholder() },
#endif
#ifdef HAS_RULES
        { N::GAME_SCREEN_RULES, factory<CGameScreenRules>() },
#else
        { N::GAME_SCREEN_RULES, placeholder() },
#endif
#ifdef HAS_JOIN_GAME
        { N::GAME_SCREEN_JOIN_GAME, factory<CGameScreenJoinGame>() },
#else
        { N::GAME_SCREEN_JOIN_GAME, placeholder() },
#endif
#ifdef HAS_LOAD_GAME
        { N::GAME_SCREEN_LOAD_GAME, factory<CGameScreenLoadGame>() },
#else
        { N::GAME_SCREEN_LOAD_GAME, placeholder() },
#endif
#ifdef HAS_NETWORK
        { N::GAME_SCREEN_NETWORK, factory<CGameScreenNetwork>() },
#else
        { N::GAME_SCREEN_NETWORK, placeholder() },
#endif
#ifdef HAS_PROFILE
        { N::GAME_SCREEN_PROFILE, factory<CGameScreenProfile>() },
#else
        { N::GAME_SCREEN_PROFILE, placeholder() },
#endif
#ifdef HAS_PREFERENCE
        { N::GAME_SCREEN_PREFERENCE, factory<CGameScreenPreference>() },
#else
        { N::GAME_SCREEN_PREFERENCE, placeholder() },
#endif
#ifdef HAS_HELP
        { N::GAME_SCREEN_HELP, factory<CGameScreenHelp>() },
#else
        { N::GAME_SCREEN_HELP, placeholder() },
#endif
#ifdef HAS_CREDITS
        { N::GAME_SCREEN_CREDITS, factory<CGameScreenCredits>() },
#else
        { N::GAME_SCREEN_CREDITS, placeholder() },
#endif
    };
}

constexpr QPointF DIALOG_CENTRE(CMain::WIDTH / 2.0, CMain::HEIGHT / 2.0);
// The unread badge stands 40 units from the right edge and 40 from the top.
constexpr QPointF NOTICE_PLACE(CMain::WIDTH - 40, 40);

// Built away from the scene, then placed: some widgets ask the scene's views about the
// pointer while they are still being constructed.
template <class T> T *adopt(T *item, QGraphicsItem *container)
{
    item->setParentItem(container);
    return item;
}

} // namespace

CClientDisplay::CClientDisplay(QObject *parent)
    : QObject(parent)
{
}

CClientDisplay::~CClientDisplay() = default;

template <class T> T *CClientDisplay::as(const QString &name) const
{
    return qobject_cast<T *>(_screens.value(name));
}

void CClientDisplay::buildScreens(QGraphicsItem *container)
{
    for (const auto &[name, make] : screenFactories()) {
        CGameScreenObject *screen = make();
        screen->setObjectName(name);
        screen->setParentItem(container);
        _screens.insert(name, screen);
        // Only the screen's own notice is a report; its widgets' notices come as childChanged.
        connect(screen, &CGameScreenObject::changed, this, [this, screen] { emit screenReport(screen); });
    }
    setMainMenuPlayEnabled(false);
}

void CClientDisplay::buildMessageBox(QGraphicsItem *container)
{
#ifdef HAS_MESSAGE_BOX
    auto *box = adopt(new CGameMessageBox(), container);
    box->setPos(0, 0);
    box->hide();
    connect(box, &CGameMessageBox::changed, this, &CClientDisplay::messageBoxReport);
    _messageBox = box;
#else
    Q_UNUSED(container);
#endif
}

void CClientDisplay::buildChat(QGraphicsItem *container)
{
#ifdef HAS_CHAT
    auto *chat = adopt(new CGameChatBox(), container);
    chat->setPos(0, CMain::HEIGHT);
    chat->setVisible(false);
    connect(chat, &CGameChatBox::changed, this, &CClientDisplay::chatReport);
    _chat = chat;
    auto *notice = adopt(new CNoticeView(), container);
    notice->setPos(NOTICE_PLACE);
    notice->setNotice(0);
    // A click on the badge opens the chat; the badge itself reports nothing.
    auto *catcher = new CPaintedItem(notice);
    catcher->setRect(notice->boundingRect());
    catcher->setCursor(QCursor(Qt::PointingHandCursor));
    catcher->onClick = [this](QGraphicsSceneMouseEvent *) { emit badgeClicked(); };
    catcher->updateInput();
    _notice = notice;
#else
    Q_UNUSED(container);
#endif
}

void CClientDisplay::buildTopMenu(QGraphicsItem *container)
{
    auto *menu = new CPullMenu(CPullMenu::POSITION_TOP, CPullMenu::ITEM_SIZE_DEFAULT, container);
    menu->setObjectName(QStringLiteral("TOP_MENU"));
    menu->setBackground(CMain::resourceClass(QStringLiteral("RImageTopMenuBg")).newImage());
    for (const CGameDef::MenuItem &item : CGameDef::MENU_ITEMS) {
        const QString stem = QStringLiteral("RImageTopMenuItem") + QLatin1String(item.pictureWord);
        const QImage normal = CMain::resourceClass(stem + QStringLiteral("Normal")).newImage();
        const QImage hover = CMain::resourceClass(stem + QStringLiteral("Hover")).newImage();
        const QImage disabled = CMain::resourceClass(stem + QStringLiteral("Disabled")).newImage();
        CSimpleButton *button = menu->addMenuItem(item.id, normal, hover, hover, disabled);
        if (button)
            button->setEnabled(item.enabledAtFirst);
    }
    connect(menu, &CPullMenu::changed, this, &CClientDisplay::topMenuReport);
    _topMenu = menu;
}

void CClientDisplay::buildDialogs(QGraphicsItem *container)
{
#ifdef HAS_CONFIRM
    auto *exitDialog = adopt(new CGameDialogConfirm(), container);
    exitDialog->setPos(DIALOG_CENTRE);
    exitDialog->hide();
    connect(exitDialog, &CGameDialogConfirm::changed, this, &CClientDisplay::exitDialogReport);
    _exitDialog = exitDialog;
#endif
#ifdef HAS_ADS_OFFER
    auto *offer = adopt(new CAdsOffer(), container);
    offer->setPos(DIALOG_CENTRE);
    offer->hide();
    connect(offer, &CAdsOffer::changed, this, &CClientDisplay::adsOfferReport);
    _adsOffer = offer;
#endif
#ifdef HAS_PAYMENT
    auto *payment = adopt(new CGameDialogPaymentWarning(), container);
    payment->setPos(DIALOG_CENTRE);
    payment->hide();
    connect(payment, &CGameDialogPaymentWarning::changed, this, &CClientDisplay::paymentReport);
    _payment = payment;
#endif
    Q_UNUSED(container);
}

void CClientDisplay::buildSwitcher()
{
    _switcher = new CGameScreenManager(this);
    if (_messageBox)
        _switcher->addLockObject(_messageBox);
}

// ---- Switching ----------------------------------------------------------------------------

CGameScreenObject *CClientDisplay::screen(const QString &name) const
{
    return _screens.value(name);
}

CGameScreenObject *CClientDisplay::current() const
{
    return _switcher ? _switcher->current() : nullptr;
}

QString CClientDisplay::currentName() const
{
    const CGameScreenObject *s = current();
    return s ? s->objectName() : QString();
}

QString CClientDisplay::prevName() const
{
    const CGameScreenObject *s = _switcher ? _switcher->prev() : nullptr;
    return s ? s->objectName() : QString();
}

void CClientDisplay::changeScreen(const QString &name)
{
    if (_switcher)
        _switcher->changeScreen(name);
}

void CClientDisplay::setCurrentEnabled(bool enabled)
{
    if (CGameScreenObject *s = current())
        s->setEnabled(enabled);
}

// ---- Message box --------------------------------------------------------------------------

void CClientDisplay::showMessage(int preset)
{
#ifdef HAS_MESSAGE_BOX
    if (auto *box = qobject_cast<CGameMessageBox *>(_messageBox))
        box->showMessage(preset);
#else
    Q_UNUSED(preset);
#endif
}

void CClientDisplay::hideMessage()
{
    if (_messageBox)
        _messageBox->hide();
}

bool CClientDisplay::messageShown() const
{
    return _messageBox && _messageBox->isVisible();
}

int CClientDisplay::messageEventID() const
{
#ifdef HAS_MESSAGE_BOX
    if (auto *box = qobject_cast<CGameMessageBox *>(_messageBox))
        return box->eventID();
#endif
    return 0;
}

int CClientDisplay::messageShownCode() const
{
    if (auto *box = qobject_cast<CGameMessageBox *>(_messageBox))
        return CGameMessageBox::presets().value(box->currentPreset()).code;
    return 0;
}

// ---- Top menu -----------------------------------------------------------------------------

void CClientDisplay::setMenuItemEnabled(int id, bool enabled)
{
    if (CSimpleButton *item = _topMenu ? _topMenu->getMenuItem(id) : nullptr)
        item->setEnabled(enabled);
}

bool CClientDisplay::menuItemEnabled(int id) const
{
    const CSimpleButton *item = _topMenu ? _topMenu->getMenuItem(id) : nullptr;
    return item && item->enabled();
}

void CClientDisplay::hideTopMenu()
{
    if (_topMenu)
        _topMenu->doHide();
}

void CClientDisplay::raiseTopMenu()
{
    if (!_topMenu || !_topMenu->parentItem())
        return;
    qreal top = _topMenu->zValue();
    for (const QGraphicsItem *sibling : _topMenu->parentItem()->childItems())
        if (sibling != _topMenu)
            top = std::max(top, sibling->zValue());
    _topMenu->setZValue(top + 1);
}

// ---- Dialogs ------------------------------------------------------------------------------

void CClientDisplay::showExitDialog()
{
#ifdef HAS_CONFIRM
    if (auto *dialog = qobject_cast<CGameDialogConfirm *>(_exitDialog))
        dialog->showMessage(CGameDialogConfirm::ID_MESSAGE_CONFIRM_EXIT);
#endif
}

void CClientDisplay::hideExitDialog()
{
    if (_exitDialog)
        _exitDialog->hide();
}

int CClientDisplay::exitDialogEventID() const
{
#ifdef HAS_CONFIRM
    if (auto *dialog = qobject_cast<CGameDialogConfirm *>(_exitDialog))
        return dialog->eventID();
#endif
    return 0;
}

void CClientDisplay::showPayment(int fee, int balance, bool creating)
{
#ifdef HAS_PAYMENT
    if (auto *dialog = qobject_cast<CGameDialogPaymentWarning *>(_payment))
        dialog->show(fee, balance, creating);
#else
    Q_UNUSED(fee);
    Q_UNUSED(balance);
    Q_UNUSED(creating);
#endif
}

void CClientDisplay::hidePayment()
{
    if (_payment)
        _payment->hide();
}

int CClientDisplay::paymentEventID() const
{
#ifdef HAS_PAYMENT
    if (auto *dialog = qobject_cast<CGameDialogPaymentWarning *>(_payment))
        return dialog->eventID();
#endif
    return 0;
}

void CClientDisplay::showAdsOffer(int amount, int secondsLeft, bool offerVideo, int prize)
{
#ifdef HAS_ADS_OFFER
    if (auto *dialog = qobject_cast<CAdsOffer *>(_adsOffer))
        dialog->show(amount, std::max(0, secondsLeft), offerVideo, prize);
#else
    Q_UNUSED(amount);
    Q_UNUSED(secondsLeft);
    Q_UNUSED(offerVideo);
    Q_UNUSED(prize);
#endif
}

void CClientDisplay::hideAdsOffer()
{
    if (_adsOffer)
        _adsOffer->hide();
}

int CClientDisplay::adsOfferEventID() const
{
#ifdef HAS_ADS_OFFER
    if (auto *dialog = qobject_cast<CAdsOffer *>(_adsOffer))
        return dialog->eventID();
#endif
    return 0;
}

// ---- Chat ---------------------------------------------------------------------------------

bool CClientDisplay::chatVisible() const
{
    return _chat && _chat->isVisible();
}

void CClientDisplay::setChatVisible(bool visible)
{
    if (_chat)
        _chat->setVisible(visible);
}

QString CClientDisplay::chatMessage() const
{
#ifdef HAS_CHAT
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        return chat->message();
#endif
    return QString();
}

void CClientDisplay::chatCleanup()
{
#ifdef HAS_CHAT
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        chat->cleanup();
#endif
}

void CClientDisplay::setChatMessages(const QString &list)
{
#ifdef HAS_CHAT
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        chat->setMessages(list);
#else
    Q_UNUSED(list);
#endif
}

int CClientDisplay::chatNewMessages() const
{
#ifdef HAS_CHAT
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        return chat->newMessages();
#endif
    return 0;
}

int CClientDisplay::chatEventID() const
{
#ifdef HAS_CHAT
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        return chat->eventID();
#endif
    return 0;
}

void CClientDisplay::chatReset()
{
#ifdef HAS_CHAT
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        chat->reset();
#endif
}

void CClientDisplay::setNotice(int count)
{
#ifdef HAS_CHAT
    if (auto *notice = qobject_cast<CNoticeView *>(_notice))
        notice->setNotice(count);
#else
    Q_UNUSED(count);
#endif
}

void CClientDisplay::hideNotice()
{
    if (_notice)
        _notice->hide();
}

// ---- Screens ------------------------------------------------------------------------------

void CClientDisplay::setWelcomeReady(bool ready)
{
#ifdef HAS_WELCOME
    if (auto *s = as<CGameScreenWelcome>(CScreenNames::GAME_SCREEN_WELCOME))
        s->setReady(ready);
#else
    Q_UNUSED(ready);
#endif
}

void CClientDisplay::setMainMenuPlayEnabled(bool enabled)
{
#ifdef HAS_MAIN_MENU
    if (auto *s = as<CGameScreenMainMenu>(CScreenNames::GAME_SCREEN_MAIN_MENU))
        s->setMenuItemEnabled(CGameScreenMainMenu::MENUITEM_PLAY, enabled);
#else
    Q_UNUSED(enabled);
#endif
}

QString CClientDisplay::signUpLogin() const
{
#ifdef HAS_SIGNUP
    if (auto *s = as<CGameScreenSignUp>(CScreenNames::GAME_SCREEN_SIGNUP))
        return s->login();
#endif
    return QString();
}

QString CClientDisplay::signUpPassword() const
{
#ifdef HAS_SIGNUP
    if (auto *s = as<CGameScreenSignUp>(CScreenNames::GAME_SCREEN_SIGNUP))
        return s->password();
#endif
    return QString();
}

QString CClientDisplay::registrationLogin() const
{
#ifdef HAS_REGISTRATION
    if (auto *s = as<CGameScreenRegistration>(CScreenNames::GAME_SCREEN_REGISTRATION))
        return s->login();
#endif
    return QString();
}

QString CClientDisplay::registrationPassword() const
{
#ifdef HAS_REGISTRATION
    if (auto *s = as<CGameScreenRegistration>(CScreenNames::GAME_SCREEN_REGISTRATION))
        return s->password();
#endif
    return QString();
}

QString CClientDisplay::registrationFullName() const
{
#ifdef HAS_REGISTRATION
    if (auto *s = as<CGameScreenRegistration>(CScreenNames::GAME_SCREEN_REGISTRATION))
        return s->fullName();
#endif
    return QString();
}

void CClientDisplay::clearPasswords() { }

void CClientDisplay::setRecruitGame(const CGameModel &game)
{
#ifdef HAS_RECRUIT
    if (auto *s = as<CGameScreenRecruit>(CScreenNames::GAME_SCREEN_RECRUIT))
        s->setGame(game);
#else
    Q_UNUSED(game);
#endif
}

bool CClientDisplay::recruitCheckedInvited() const
{
#ifdef HAS_RECRUIT
    if (auto *s = as<CGameScreenRecruit>(CScreenNames::GAME_SCREEN_RECRUIT))
        return s->checkedInvited();
#endif
    return false;
}

int CClientDisplay::recruitCurrentPlayerID() const
{
#ifdef HAS_RECRUIT
    if (auto *s = as<CGameScreenRecruit>(CScreenNames::GAME_SCREEN_RECRUIT))
        return s->currentPlayerID();
#endif
    return 0;
}

void CClientDisplay::startTable(const CGameModel &game, int userID)
{
#ifdef HAS_GAME
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        s->init().setGame(game, userID);
#else
    Q_UNUSED(game);
    Q_UNUSED(userID);
#endif
}

void CClientDisplay::setTableGame(const CGameModel &game, int userID)
{
#ifdef HAS_GAME
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        s->setGame(game, userID);
#else
    Q_UNUSED(game);
    Q_UNUSED(userID);
#endif
}

int CClientDisplay::tableCalledID() const
{
#ifdef HAS_GAME
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        return s->calledID();
#endif
    return 0;
}

int CClientDisplay::tableCardSelected() const
{
#ifdef HAS_GAME
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        return s->cardSelected().hash();
#endif
    return 0;
}

int CClientDisplay::tableSuitSelected() const
{
#ifdef HAS_GAME
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        return s->suitSelected();
#endif
    return -1;
}

void CClientDisplay::updateTableCards()
{
#ifdef HAS_GAME
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        s->updateCards();
#endif
}

void CClientDisplay::setJoinGames(const QList<CGameModel> &games, int userID)
{
#ifdef HAS_JOIN_GAME
    if (auto *s = as<CGameScreenJoinGame>(CScreenNames::GAME_SCREEN_JOIN_GAME))
        s->setGames(games, userID);
#else
    Q_UNUSED(games);
    Q_UNUSED(userID);
#endif
}

bool CClientDisplay::joinCheckedJoinGame() const
{
#ifdef HAS_JOIN_GAME
    if (auto *s = as<CGameScreenJoinGame>(CScreenNames::GAME_SCREEN_JOIN_GAME))
        return s->checkedJoinGame();
#endif
    return false;
}

int CClientDisplay::joinCurrentGameID() const
{
#ifdef HAS_JOIN_GAME
    if (auto *s = as<CGameScreenJoinGame>(CScreenNames::GAME_SCREEN_JOIN_GAME))
        return s->currentGameID();
#endif
    return 0;
}

std::optional<CGameUserEntity> CClientDisplay::selectedPlayer(const QString &screen) const
{
#ifdef HAS_RATING
    if (screen == CScreenNames::GAME_SCREEN_RATING)
        if (auto *s = as<CGameScreenRating>(screen))
            return s->selectedPlayer();
#endif
#ifdef HAS_JOIN_GAME
    if (screen == CScreenNames::GAME_SCREEN_JOIN_GAME)
        if (auto *s = as<CGameScreenJoinGame>(screen))
            return s->selectedPlayer();
#endif
    Q_UNUSED(screen);
    return std::nullopt;
}

void CClientDisplay::setSavingGames(const QList<SavedGame> &games)
{
#ifdef HAS_LOAD_GAME
    if (auto *s = as<CGameScreenLoadGame>(CScreenNames::GAME_SCREEN_LOAD_GAME)) {
        s->setSavingGames(games);
    }
#else
    Q_UNUSED(games);
#endif
}

int CClientDisplay::loadCurrentGameID() const
{
#ifdef HAS_LOAD_GAME
    if (auto *s = as<CGameScreenLoadGame>(CScreenNames::GAME_SCREEN_LOAD_GAME))
        return s->currentGameID();
#endif
    return 0;
}

void CClientDisplay::setRatingPlayers(const QList<CGameUserEntity> &players)
{
#ifdef HAS_RATING
    if (auto *s = as<CGameScreenRating>(CScreenNames::GAME_SCREEN_RATING))
        s->setPlayers(players);
#else
    Q_UNUSED(players);
#endif
}

void CClientDisplay::setInfoPlayer(const CGameUserEntity &player)
{
#ifdef HAS_INFO
    if (auto *s = as<CGameScreenInfo>(CScreenNames::GAME_SCREEN_INFO))
        s->setPlayer(&player);
#else
    Q_UNUSED(player);
#endif
}

void CClientDisplay::setProfile(const QString &avatarSource, const QString &userName, int balance)
{
#ifdef HAS_PROFILE
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE)) {
        s->avatar()->setImageSrc(avatarSource);
        s->setUserName(userName);
        s->setUserBalance(balance);
    }
#else
    Q_UNUSED(avatarSource);
    Q_UNUSED(userName);
    Q_UNUSED(balance);
#endif
}

void CClientDisplay::setProfileBalance(int balance)
{
#ifdef HAS_PROFILE
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        s->setUserBalance(balance);
#else
    Q_UNUSED(balance);
#endif
}

QString CClientDisplay::profileAvatarFullSource() const
{
#ifdef HAS_PROFILE
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        return s->avatar()->imageFullSrc();
#endif
    return QString();
}

QString CClientDisplay::profileUserName() const
{
#ifdef HAS_PROFILE
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        return s->userName();
#endif
    return QString();
}

void CClientDisplay::profileLoadAvatar()
{
#ifdef HAS_PROFILE
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        s->doLoadAvatar();
#endif
}

void CClientDisplay::setPreference(int backsideIndex, bool soundMute, bool musicMute)
{
#ifdef HAS_PREFERENCE
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE)) {
        s->setBacksideIndex(backsideIndex);
        s->setSoundMute(soundMute);
        s->setMusicMute(musicMute);
    }
#else
    Q_UNUSED(backsideIndex);
    Q_UNUSED(soundMute);
    Q_UNUSED(musicMute);
#endif
}

int CClientDisplay::preferenceBacksideIndex() const
{
#ifdef HAS_PREFERENCE
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        return s->backsideIndex();
#endif
    return 0;
}

bool CClientDisplay::preferenceSoundMute() const
{
#ifdef HAS_PREFERENCE
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        return s->soundMute();
#endif
    return CMain::soundMute();
}

void CClientDisplay::setPreferenceSoundMute(bool mute)
{
#ifdef HAS_PREFERENCE
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        s->setSoundMute(mute);
#else
    Q_UNUSED(mute);
#endif
}

bool CClientDisplay::preferenceMusicMute() const
{
#ifdef HAS_PREFERENCE
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        return s->musicMute();
#endif
    return CMain::musicMute();
}

void CClientDisplay::setPreferenceMusicMute(bool mute)
{
#ifdef HAS_PREFERENCE
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        s->setMusicMute(mute);
#else
    Q_UNUSED(mute);
#endif
}

void CClientDisplay::setNetwork(const Network &network)
{
#ifdef HAS_NETWORK
    if (auto *s = as<CGameScreenNetwork>(CScreenNames::GAME_SCREEN_NETWORK)) {
        s->setLocalAddress(network.localAddress);
        s->setLocalPort(int(network.localPort));
        s->setRemoteServer(network.remoteServer);
        s->setRemoteWebServer(network.remoteWebServer);
        s->setNetworkID(network.networkID);
    }
#else
    Q_UNUSED(network);
#endif
}

std::optional<CClientDisplay::Network> CClientDisplay::network() const
{
#ifdef HAS_NETWORK
    if (auto *s = as<CGameScreenNetwork>(CScreenNames::GAME_SCREEN_NETWORK)) {
        Network n;
        n.networkID = s->networkID();
        n.localAddress = s->localAddress();
        n.localPort = s->localPort();
        n.remoteServer = s->remoteServer();
        n.remoteAddress = s->remoteAddress();
        n.remotePort = s->remotePort();
        n.remoteWebServer = s->remoteWebServer();
        return n;
    }
#endif
    return std::nullopt;
}
