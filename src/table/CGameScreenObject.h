#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariant>

class CSimpleButton;
class CShownPicture;

// The base of every screen: a hidden display container in the 800 x 450 design space with
// a place in the process-wide registry of screens, the report channel (eventID plus one
// changed() notice), a pointer-input switch, a return stack, a background slot and the
// light text blur that screens put on their text fields.
//
// How a screen uses it:
//
//   class CMyScreen : public CGameScreenObject {
//   public:
//       CMyScreen() {
//           _ok = new CSimpleButton(false, {}, 0, 0, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, this);
//           _ok->id = CGameEvent::EVENT_MAIN_MENU;   // the code the button reports
//           connectButton(_ok);                      // press: click sound, eventID = id, changed()
//           applyTextBlur(_title);                   // every text field carries the blur
//       }
//   protected:
//       void loadPictures() override {               // called just before the screen shows
//           setBackground(CMain::resourceClass("RImageBackgroundA").newImage());
//           _ok->setFrameImage(CSimpleButton::STATE_NORMAL, ...);
//       }
//       void releasePictures() override {            // called just after the screen hid
//           _ok->setFrameImage(CSimpleButton::STATE_NORMAL, QImage());
//       }                                            // (the base empties the background slot)
//       void buttonPressed(CSimpleButton *b) override { // optional: do more, then report
//           ...; reportButton(b);
//       }
//   };
//
// The owner (the client engine) connects to changed() and reads eventID(); the screen
// switcher (CGameScreenManager) reports EVENT_GAME_SCREEN_SLEEP and _READY through the
// same setter. A screen's display name is its objectName(): "GameScreenObject<n>" until
// the owner renames it with setObjectName("GAME_SCREEN_WELCOME") and the like.
//
// loadPictures() and releasePictures() run only when the visibility really changes, and
// never during the base constructor (which hides the screen before the subclass exists).
class CGameScreenObject : public QGraphicsObject
{
    Q_OBJECT
public:
    static inline const QString NAME_PREFIX = QStringLiteral("GameScreenObject");
    static constexpr qreal TEXT_BLUR = 1.3;

    explicit CGameScreenObject(QGraphicsItem *parent = nullptr);
    ~CGameScreenObject() override;

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // ---- Registry ---------------------------------------------------------------------------
    // Every screen built and still alive, in order of construction.
    static const QList<CGameScreenObject *> &registry();
    // Screens built so far in this process.
    static unsigned screenCount();
    // The first screen in the registry whose display name (objectName) is name, or null.
    static CGameScreenObject *findObjectByName(const QString &name);

    // ---- Report -----------------------------------------------------------------------------
    int eventID() const { return _eventID; }
    // Stores the code and raises changed() once (also for the same code again).
    void setEventID(int eventID);

    // ---- Pointer input ----------------------------------------------------------------------
    bool enabled() const { return _enabled; }
    // A different value switches pointer input of the screen and all its children on or
    // off; the children keep their own looks and flags.
    virtual void setEnabled(bool enabled);

    // Names of screens to return to; the base never changes it.
    QStringList &stack() { return _stack; }
    const QStringList &stack() const { return _stack; }

    // The web address the screen offers; "" here.
    virtual QString www() const { return QString(); }

    // ---- Pictures -----------------------------------------------------------------------------
    // The bottom-most child, empty until a screen puts its background there.
    CShownPicture *backgroundSlot() const { return _background; }
    void setBackground(const QImage &picture);
    void clearBackground();

    // Puts a fresh blur of TEXT_BLUR on a text item (each item needs an effect of its own).
    static void applyTextBlur(QGraphicsItem *text);

    // ---- Screen buttons -----------------------------------------------------------------------
    // Listens to the button: on its EVENT_BUTTON_DOWN calls buttonPressed(button).
    void connectButton(CSimpleButton *button);
    // Plays "RSoundClick" once unless the sound is muted.
    static void playClick();
    // The screen-button convention: one click, eventID = the button's id, one notice.
    void reportButton(CSimpleButton *button);

    // Free for the owner.
    QVariant tag;
    int id = 0;

signals:
    // The screen's own report; read eventID(). It does not travel to containers.
    void changed();
    // A notice of a widget inside the screen (a button's change notice bubbles here).
    void childChanged(QObject *source);

protected:
    // Just before the screen becomes visible: take the pictures, build what needs them.
    virtual void loadPictures() { }
    // Just after the screen became invisible: let go of the pictures.
    virtual void releasePictures() { }
    // A pressed screen button; the default reports it with reportButton.
    virtual void buttonPressed(CSimpleButton *button) { reportButton(button); }

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
    static bool isPointerEvent(const QEvent *event);

    int _eventID = 0;
    bool _enabled = true;
    bool _shown = false; // pictures taken for the showing under way
    QStringList _stack;
    CShownPicture *_background = nullptr;
};
