/*
 * Builds the client's screens and overlays into one graphics container and forwards calls to them.
 * The build methods create the widgets, keep pointers to them and turn their changed signals into
 * signals of this class; getters and setters look a widget up, cast it to its concrete type and
 * pass the call on. When the widget is missing, a setter does nothing and a getter returns a
 * fallback. Reports from the message box, chat and dialogs carry no data, so a listener then asks
 * the matching event ID getter. buildSwitcher comes after buildMessageBox because it hands the box
 * to the switcher.
 */
#include "CClientDisplay.h"

#include "CGameDef.h"
#include "CGameScreenManager.h"
#include "CGameScreenObject.h"
#include "CMain.h"
#include "CPaintedItem.h"
#include "CPullMenu.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "ZOrder.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

#include <functional>

#include "CAdsOffer.h"
#include "CAvatarView.h"
#include "CGameChatBox.h"
#include "CGameDialogConfirm.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameMessageBox.h"
#include "CGameScreenCredits.h"
#include "CGameScreenGame.h"
#include "CGameScreenHelp.h"
#include "CGameScreenInfo.h"
#include "CGameScreenIntro.h"
#include "CGameScreenJoinGame.h"
#include "CGameScreenLoadGame.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenNetwork.h"
#include "CGameScreenPreference.h"
#include "CGameScreenProfile.h"
#include "CGameScreenRating.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenRegistration.h"
#include "CGameScreenRules.h"
#include "CGameScreenSelectGame.h"
#include "CGameScreenSignUp.h"
#include "CGameScreenWelcome.h"
#include "CNoticeView.h"

namespace {

using Factory = std::function<CGameScreenObject *()>;

// Wraps the construction of one screen class in a callable, so that a single list can hold makers
// of unrelated classes. Nothing is constructed until the callable runs.
template <class T> Factory factory()
{
    // The new pointer converts to the Factory's return type, which requires T to derive from
    // CGameScreenObject.
    return [] { return new T(); };
}

// The build order of the screens and who makes each.
QList<QPair<QString, Factory>> screenFactories()
{
    using N = CScreenNames;
    // The name in a row becomes both the key in _screens and the object name of the screen. The
    // class beside it must be the one the accessors below ask for under that name; with another
    // class their cast gives null and they silently fall back.
    return {
        { N::GAME_SCREEN_WELCOME, factory<CGameScreenWelcome>() },
        { N::GAME_SCREEN_INTRO, factory<CGameScreenIntro>() },
        { N::GAME_SCREEN_SIGNUP, factory<CGameScreenSignUp>() },
        { N::GAME_SCREEN_MAIN_MENU, factory<CGameScreenMainMenu>() },
        { N::GAME_SCREEN_REGISTRATION, factory<CGameScreenRegistration>() },
        { N::GAME_SCREEN_SELECT_GAME, factory<CGameScreenSelectGame>() },
        { N::GAME_SCREEN_RECRUIT, factory<CGameScreenRecruit>() },
        { N::GAME_SCREEN_GAME, factory<CGameScreenGame>() },
        { N::GAME_SCREEN_RATING, factory<CGameScreenRating>() },
        { N::GAME_SCREEN_INFO, factory<CGameScreenInfo>() },
        { N::GAME_SCREEN_RULES, factory<CGameScreenRules>() },
        { N::GAME_SCREEN_JOIN_GAME, factory<CGameScreenJoinGame>() },
        { N::GAME_SCREEN_LOAD_GAME, factory<CGameScreenLoadGame>() },
        { N::GAME_SCREEN_NETWORK, factory<CGameScreenNetwork>() },
        { N::GAME_SCREEN_PROFILE, factory<CGameScreenProfile>() },
        { N::GAME_SCREEN_PREFERENCE, factory<CGameScreenPreference>() },
        { N::GAME_SCREEN_HELP, factory<CGameScreenHelp>() },
        { N::GAME_SCREEN_CREDITS, factory<CGameScreenCredits>() },
    };
}

// Dividing by 2.0 keeps a half unit: a width of 801 would give 400.5, where integer division would
// give 400.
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

// Finds a screen by name and casts it to its class. An unknown name and a class mismatch both give
// null, so callers test the result before using it. The template body can stay in this file
// because the member is private and used here.
template <class T> T *CClientDisplay::as(const QString &name) const
{
    return qobject_cast<T *>(_screens.value(name));
}

// Makes the screens in table order, registers them by name and passes their reports on. The signal
// carries the screen itself, so one listener can serve them all.
void CClientDisplay::buildScreens(QGraphicsItem *container)
{
    for (const auto &[name, make] : screenFactories()) {
        // The screen is made without a parent and joins the container two lines below, for the
        // reason given at adopt().
        CGameScreenObject *screen = make();
        // currentName() and prevName() read this object name back, so it has to equal the key used
        // in _screens.
        screen->setObjectName(name);
        // From here the container owns the screen, as a graphics parent deletes its children. The
        // hash holds a plain pointer that is not cleared when that happens, unlike the QPointer
        // members.
        screen->setParentItem(container);
        _screens.insert(name, screen);
        // Only the screen's own notice is a report; its widgets' notices come as childChanged.
        connect(screen, &CGameScreenObject::changed, this, [this, screen] { emit screenReport(screen); });
    }
    // This has to follow the loop: the call finds the main menu through _screens, and before the
    // loop it would find nothing and leave Play as it was.
    setMainMenuPlayEnabled(false);
}

// The box starts hidden and is hidden before its signal is connected, so nothing it emits during
// this setup is reported.
void CClientDisplay::buildMessageBox(QGraphicsItem *container)
{
    auto *box = adopt(new CGameMessageBox(), container);
    box->setPos(0, 0);
    box->hide();
    connect(box, &CGameMessageBox::changed, this, &CClientDisplay::messageBoxReport);
    _messageBox = box;
}

// Builds the chat box and the unread badge as two separate items of the container, so the badge
// can be seen while the chat is hidden.
void CClientDisplay::buildChat(QGraphicsItem *container)
{
    auto *chat = adopt(new CGameChatBox(), container);
    // The origin of the box lies on the bottom edge of the display.
    chat->setPos(0, CMain::HEIGHT);
    chat->setVisible(false);
    connect(chat, &CGameChatBox::changed, this, &CClientDisplay::chatReport);
    _chat = chat;
    auto *notice = adopt(new CNoticeView(), container);
    notice->setPos(NOTICE_PLACE);
    notice->setNotice(0);
    // A click on the badge opens the chat; the badge itself reports nothing.
    auto *catcher = new CPaintedItem(notice);
    // The click area is a child of the badge: it takes the badge's own rectangle in local
    // coordinates, moves with it and disappears when hideNotice() hides it.
    catcher->setRect(notice->boundingRect());
    catcher->setCursor(QCursor(Qt::PointingHandCursor));
    catcher->onClick = [this](QGraphicsSceneMouseEvent *) { emit badgeClicked(); };
    // Called last, once the rectangle, the cursor and the click handler are in place.
    catcher->updateInput();
    _notice = notice;
}

// Fills the menu from CGameDef::MENU_ITEMS. The item IDs used here are the ones
// setMenuItemEnabled() and menuItemEnabled() take later.
void CClientDisplay::buildTopMenu(QGraphicsItem *container)
{
    auto *menu = new CPullMenu(CPullMenu::POSITION_TOP, CPullMenu::ITEM_SIZE_DEFAULT, container);
    menu->setObjectName(QStringLiteral("TOP_MENU"));
    menu->setBackground(CMain::resourceClass(QStringLiteral("RImageTopMenuBg")).newImage());
    for (const CGameDef::MenuItem &item : CGameDef::MENU_ITEMS) {
        // Picture names are put together from the stem, the item's word and the state. A word
        // "Exit" would ask for RImageTopMenuItemExitNormal, RImageTopMenuItemExitHover and
        // RImageTopMenuItemExitDisabled, so a new menu item needs all three resources.
        const QString stem = QStringLiteral("RImageTopMenuItem") + QLatin1String(item.pictureWord);
        const QImage normal = CMain::resourceClass(stem + QStringLiteral("Normal")).newImage();
        const QImage hover = CMain::resourceClass(stem + QStringLiteral("Hover")).newImage();
        const QImage disabled = CMain::resourceClass(stem + QStringLiteral("Disabled")).newImage();
        // Four pictures are expected but three are loaded; the hover picture fills both middle
        // places.
        CSimpleButton *button = menu->addMenuItem(item.id, normal, hover, hover, disabled);
        // addMenuItem() may give no button, and then there is no state to set.
        if (button)
            button->setEnabled(item.enabledAtFirst);
    }
    connect(menu, &CPullMenu::changed, this, &CClientDisplay::topMenuReport);
    _topMenu = menu;
}

// The three dialogs share one pattern: adopted, placed at the centre, hidden, then connected to a
// signal of their own. Hiding before connecting keeps the setup from being reported as a user's
// action.
void CClientDisplay::buildDialogs(QGraphicsItem *container)
{
    auto *exitDialog = adopt(new CGameDialogConfirm(), container);
    exitDialog->setPos(DIALOG_CENTRE);
    exitDialog->hide();
    connect(exitDialog, &CGameDialogConfirm::changed, this, &CClientDisplay::exitDialogReport);
    _exitDialog = exitDialog;
    auto *offer = adopt(new CAdsOffer(), container);
    offer->setPos(DIALOG_CENTRE);
    offer->hide();
    connect(offer, &CAdsOffer::changed, this, &CClientDisplay::adsOfferReport);
    _adsOffer = offer;
    auto *payment = adopt(new CGameDialogPaymentWarning(), container);
    payment->setPos(DIALOG_CENTRE);
    payment->hide();
    connect(payment, &CGameDialogPaymentWarning::changed, this, &CClientDisplay::paymentReport);
    _payment = payment;
}

// Until this has run, current() is null, the screen names are empty and changeScreen() does
// nothing.
void CClientDisplay::buildSwitcher()
{
    _switcher = new CGameScreenManager(this);
    // Registers the message box as a lock object of the switcher. If the box has not been built
    // yet, the switcher is still made, but without it.
    if (_messageBox)
        _switcher->addLockObject(_messageBox);
}

// ---- Switching ----------------------------------------------------------------------------

CGameScreenObject *CClientDisplay::screen(const QString &name) const
{
    return _screens.value(name);
}

// Null before buildSwitcher() and whenever the switcher itself has no current screen; callers have
// to allow for both.
CGameScreenObject *CClientDisplay::current() const
{
    return _switcher ? _switcher->current() : nullptr;
}

// Gives the name under which the screen was registered, or an empty string when no screen is
// current.
QString CClientDisplay::currentName() const
{
    const CGameScreenObject *s = current();
    return s ? s->objectName() : QString();
}

// Works like currentName(), but asks the switcher for the screen before the current one.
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

// Acts on the screen that is current at the time of the call. A caller that disables a screen and
// enables it later has to consider that the current screen may have changed in between.
void CClientDisplay::setCurrentEnabled(bool enabled)
{
    if (CGameScreenObject *s = current())
        s->setEnabled(enabled);
}

// ---- Message box --------------------------------------------------------------------------

void CClientDisplay::showMessage(int preset)
{
    if (auto *box = qobject_cast<CGameMessageBox *>(_messageBox))
        box->showMessage(preset);
}

void CClientDisplay::hideMessage()
{
    if (_messageBox)
        _messageBox->hide();
}

// Also false while the box itself is visible but an ancestor is hidden, since isVisible() takes
// hidden parents into account.
bool CClientDisplay::messageShown() const
{
    return _messageBox && _messageBox->isVisible();
}

int CClientDisplay::messageEventID() const
{
    if (auto *box = qobject_cast<CGameMessageBox *>(_messageBox))
        return box->eventID();
    return 0;
}

// Takes the preset number from the box and looks its code up in the static preset table.
// Visibility plays no part: after hideMessage() this still answers from the box's current preset,
// so ask messageShown() first where that matters.
int CClientDisplay::messageShownCode() const
{
    if (auto *box = qobject_cast<CGameMessageBox *>(_messageBox))
        return CGameMessageBox::presets().value(box->currentPreset()).code;
    return 0;
}

// ---- Top menu -----------------------------------------------------------------------------

void CClientDisplay::setMenuItemEnabled(int id, bool enabled)
{
    // An ID the menu does not know is ignored, as is a call made before the menu exists.
    if (CSimpleButton *item = _topMenu ? _topMenu->getMenuItem(id) : nullptr)
        item->setEnabled(enabled);
}

// A missing menu or item counts as disabled, so a caller may treat true as proof that the item
// exists.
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

// Puts the menu above its siblings in the container. Only siblings are compared, as the stacking
// value orders items under the same parent.
void CClientDisplay::raiseTopMenu()
{
    if (!_topMenu || !_topMenu->parentItem())
        return;
    // The search starts from the menu's own value, so the menu can never sink. With the menu at 5
    // and siblings at 3 and 9 it ends at 10; called again with nothing changed, it goes to 11.
    qreal top = _topMenu->zValue();
    for (const QGraphicsItem *sibling : _topMenu->parentItem()->childItems())
        if (sibling != _topMenu)
            top = std::max(top, sibling->zValue());
    _topMenu->setZValue(top + 1);
}

// ---- Dialogs ------------------------------------------------------------------------------

void CClientDisplay::showExitDialog()
{
    // The dialog class is generic; the message ID is what makes it ask about leaving.
    if (auto *dialog = qobject_cast<CGameDialogConfirm *>(_exitDialog))
        dialog->showMessage(CGameDialogConfirm::ID_MESSAGE_CONFIRM_EXIT);
}

void CClientDisplay::hideExitDialog()
{
    if (_exitDialog)
        _exitDialog->hide();
}

int CClientDisplay::exitDialogEventID() const
{
    if (auto *dialog = qobject_cast<CGameDialogConfirm *>(_exitDialog))
        return dialog->eventID();
    return 0;
}

// The dialog has its own show() taking the amounts, so the cast is needed here, while
// hidePayment() manages with the plain graphics object.
void CClientDisplay::showPayment(int fee, int balance, bool creating)
{
    if (auto *dialog = qobject_cast<CGameDialogPaymentWarning *>(_payment))
        dialog->show(fee, balance, creating);
}

void CClientDisplay::hidePayment()
{
    if (_payment)
        _payment->hide();
}

int CClientDisplay::paymentEventID() const
{
    if (auto *dialog = qobject_cast<CGameDialogPaymentWarning *>(_payment))
        return dialog->eventID();
    return 0;
}

void CClientDisplay::showAdsOffer(int amount, int secondsLeft, bool offerVideo, int prize)
{
    // A deadline already past is shown as zero: with secondsLeft at -3 the dialog receives 0.
    if (auto *dialog = qobject_cast<CAdsOffer *>(_adsOffer))
        dialog->show(amount, std::max(0, secondsLeft), offerVideo, prize);
}

void CClientDisplay::hideAdsOffer()
{
    if (_adsOffer)
        _adsOffer->hide();
}

// Gives 0 when the dialog does not exist, the same fallback the other event ID getters use.
int CClientDisplay::adsOfferEventID() const
{
    if (auto *dialog = qobject_cast<CAdsOffer *>(_adsOffer))
        return dialog->eventID();
    return 0;
}

// ---- Chat ---------------------------------------------------------------------------------

bool CClientDisplay::chatVisible() const
{
    return _chat && _chat->isVisible();
}

// Changes visibility and nothing else; the text, the messages and the unread badge stay as they
// are.
void CClientDisplay::setChatVisible(bool visible)
{
    if (_chat)
        _chat->setVisible(visible);
}

QString CClientDisplay::chatMessage() const
{
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        return chat->message();
    return QString();
}

void CClientDisplay::chatCleanup()
{
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        chat->cleanup();
}

// The list is handed to the chat box as one text; splitting it into messages is left to the box.
void CClientDisplay::setChatMessages(const QString &list)
{
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        chat->setMessages(list);
}

int CClientDisplay::chatNewMessages() const
{
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        return chat->newMessages();
    return 0;
}

// Meant to be read in answer to chatReport(), which says that something happened but not what.
int CClientDisplay::chatEventID() const
{
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        return chat->eventID();
    return 0;
}

void CClientDisplay::chatReset()
{
    if (auto *chat = qobject_cast<CGameChatBox *>(_chat))
        chat->reset();
}

// Sets the count on the badge. It is independent of chatNewMessages(), so the caller has to carry
// the number from one to the other.
void CClientDisplay::setNotice(int count)
{
    if (auto *notice = qobject_cast<CNoticeView *>(_notice))
        notice->setNotice(count);
}

void CClientDisplay::hideNotice()
{
    if (_notice)
        _notice->hide();
}

// ---- Screens ------------------------------------------------------------------------------

void CClientDisplay::setWelcomeReady(bool ready)
{
    if (auto *s = as<CGameScreenWelcome>(CScreenNames::GAME_SCREEN_WELCOME))
        s->setReady(ready);
}

// Reaches into the main menu screen, not the top menu; the two have separate item IDs and separate
// setters.
void CClientDisplay::setMainMenuPlayEnabled(bool enabled)
{
    if (auto *s = as<CGameScreenMainMenu>(CScreenNames::GAME_SCREEN_MAIN_MENU))
        s->setMenuItemEnabled(CGameScreenMainMenu::MENUITEM_PLAY, enabled);
}

// Reads the sign-in screen. The registration screen has its own login and password fields, read by
// the methods further down, so the pairs must not be mixed.
QString CClientDisplay::signUpLogin() const
{
    if (auto *s = as<CGameScreenSignUp>(CScreenNames::GAME_SCREEN_SIGNUP))
        return s->login();
    return QString();
}

QString CClientDisplay::signUpPassword() const
{
    if (auto *s = as<CGameScreenSignUp>(CScreenNames::GAME_SCREEN_SIGNUP))
        return s->password();
    return QString();
}

QString CClientDisplay::registrationLogin() const
{
    if (auto *s = as<CGameScreenRegistration>(CScreenNames::GAME_SCREEN_REGISTRATION))
        return s->login();
    return QString();
}

QString CClientDisplay::registrationPassword() const
{
    if (auto *s = as<CGameScreenRegistration>(CScreenNames::GAME_SCREEN_REGISTRATION))
        return s->password();
    return QString();
}

QString CClientDisplay::registrationFullName() const
{
    if (auto *s = as<CGameScreenRegistration>(CScreenNames::GAME_SCREEN_REGISTRATION))
        return s->fullName();
    return QString();
}

void CClientDisplay::clearPasswords() { }

void CClientDisplay::setRecruitGame(const CGameModel &game)
{
    if (auto *s = as<CGameScreenRecruit>(CScreenNames::GAME_SCREEN_RECRUIT))
        s->setGame(game);
}

bool CClientDisplay::recruitCheckedInvited() const
{
    if (auto *s = as<CGameScreenRecruit>(CScreenNames::GAME_SCREEN_RECRUIT))
        return s->checkedInvited();
    return false;
}

int CClientDisplay::recruitCurrentPlayerID() const
{
    if (auto *s = as<CGameScreenRecruit>(CScreenNames::GAME_SCREEN_RECRUIT))
        return s->currentPlayerID();
    return 0;
}

// Resets the table with init() before giving it the record. For a further state of the same game
// use setTableGame(), which skips the reset.
void CClientDisplay::startTable(const CGameModel &game, int userID)
{
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        s->init().setGame(game, userID);
}

void CClientDisplay::setTableGame(const CGameModel &game, int userID)
{
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        s->setGame(game, userID);
}

int CClientDisplay::tableCalledID() const
{
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        return s->calledID();
    return 0;
}

// Returns the hash of the selected card rather than the card itself, with 0 when there is no table
// screen.
int CClientDisplay::tableCardSelected() const
{
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        return s->cardSelected().hash();
    return 0;
}

// The fallback is -1, unlike the 0 of the other integer getters, so a missing table does not look
// like a suit numbered 0.
int CClientDisplay::tableSuitSelected() const
{
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        return s->suitSelected();
    return -1;
}

void CClientDisplay::updateTableCards()
{
    if (auto *s = as<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME))
        s->updateCards();
}

void CClientDisplay::setJoinGames(const QList<CGameModel> &games, int userID)
{
    if (auto *s = as<CGameScreenJoinGame>(CScreenNames::GAME_SCREEN_JOIN_GAME))
        s->setGames(games, userID);
}

bool CClientDisplay::joinCheckedJoinGame() const
{
    if (auto *s = as<CGameScreenJoinGame>(CScreenNames::GAME_SCREEN_JOIN_GAME))
        return s->checkedJoinGame();
    return false;
}

int CClientDisplay::joinCurrentGameID() const
{
    if (auto *s = as<CGameScreenJoinGame>(CScreenNames::GAME_SCREEN_JOIN_GAME))
        return s->currentGameID();
    return 0;
}

// Two screens offer a player to select, and the name decides which one is asked. Any other name,
// or a screen that was not built, gives nullopt.
std::optional<CGameUserEntity> CClientDisplay::selectedPlayer(const QString &screen) const
{
    if (screen == CScreenNames::GAME_SCREEN_RATING)
        if (auto *s = as<CGameScreenRating>(screen))
            return s->selectedPlayer();
    if (screen == CScreenNames::GAME_SCREEN_JOIN_GAME)
        if (auto *s = as<CGameScreenJoinGame>(screen))
            return s->selectedPlayer();
    return std::nullopt;
}

void CClientDisplay::setSavingGames(const QList<SavedGame> &games)
{
    if (auto *s = as<CGameScreenLoadGame>(CScreenNames::GAME_SCREEN_LOAD_GAME)) {
        s->setSavingGames(games);
    }
}

int CClientDisplay::loadCurrentGameID() const
{
    if (auto *s = as<CGameScreenLoadGame>(CScreenNames::GAME_SCREEN_LOAD_GAME))
        return s->currentGameID();
    return 0;
}

void CClientDisplay::setRatingPlayers(const QList<CGameUserEntity> &players)
{
    if (auto *s = as<CGameScreenRating>(CScreenNames::GAME_SCREEN_RATING))
        s->setPlayers(players);
}

void CClientDisplay::setInfoPlayer(const CGameUserEntity &player)
{
    // The screen receives a pointer to the caller's record, so the record has to stay alive at
    // least for the duration of this call.
    if (auto *s = as<CGameScreenInfo>(CScreenNames::GAME_SCREEN_INFO))
        s->setPlayer(&player);
}

// Writes picture, name and balance together; setProfileBalance() changes the balance without
// touching the other two.
void CClientDisplay::setProfile(const QString &avatarSource, const QString &userName, int balance)
{
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE)) {
        s->avatar()->setImageSrc(avatarSource);
        s->setUserName(userName);
        s->setUserBalance(balance);
    }
}

void CClientDisplay::setProfileBalance(int balance)
{
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        s->setUserBalance(balance);
}

QString CClientDisplay::profileAvatarFullSource() const
{
    // Reads imageFullSrc(), which is a different property from the imageSrc that setProfile()
    // writes, so do not expect the same string back.
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        return s->avatar()->imageFullSrc();
    return QString();
}

QString CClientDisplay::profileUserName() const
{
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        return s->userName();
    return QString();
}

void CClientDisplay::profileLoadAvatar()
{
    if (auto *s = as<CGameScreenProfile>(CScreenNames::GAME_SCREEN_PROFILE))
        s->doLoadAvatar();
}

// Brings the options screen in line with settings the caller already holds. The two mute flags are
// adjacent booleans, sound first, so a swapped pair would compile unnoticed.
void CClientDisplay::setPreference(int backsideIndex, bool soundMute, bool musicMute)
{
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE)) {
        s->setBacksideIndex(backsideIndex);
        s->setSoundMute(soundMute);
        s->setMusicMute(musicMute);
    }
}

int CClientDisplay::preferenceBacksideIndex() const
{
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        return s->backsideIndex();
    return 0;
}

bool CClientDisplay::preferenceSoundMute() const
{
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        return s->soundMute();
    // Without the options screen the answer comes from CMain's own setting, so the caller still
    // gets a meaningful state instead of a fixed false.
    return CMain::soundMute();
}

void CClientDisplay::setPreferenceSoundMute(bool mute)
{
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        s->setSoundMute(mute);
}

bool CClientDisplay::preferenceMusicMute() const
{
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        return s->musicMute();
    // Same fallback as for sound, but from the music setting.
    return CMain::musicMute();
}

void CClientDisplay::setPreferenceMusicMute(bool mute)
{
    if (auto *s = as<CGameScreenPreference>(CScreenNames::GAME_SCREEN_PREFERENCE))
        s->setMusicMute(mute);
}

// Fills the network screen from the record. The remoteAddress and remotePort members are not used
// here: remoteServer carries both in one text, such as "host:7000".
void CClientDisplay::setNetwork(const Network &network)
{
    if (auto *s = as<CGameScreenNetwork>(CScreenNames::GAME_SCREEN_NETWORK)) {
        s->setLocalAddress(network.localAddress);
        // The record holds the port as 64 bits and the screen takes an int; port numbers end at
        // 65535, so a valid one fits.
        s->setLocalPort(int(network.localPort));
        s->setRemoteServer(network.remoteServer);
        s->setRemoteWebServer(network.remoteWebServer);
        s->setNetworkID(network.networkID);
    }
}

// Reads the fields back as they stand on the screen, including the remote address and port as
// separate values, which setNetwork() does not take.
std::optional<CClientDisplay::Network> CClientDisplay::network() const
{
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
    // An empty result tells the caller that there is no network screen, which a record full of
    // defaults could not.
    return std::nullopt;
}
