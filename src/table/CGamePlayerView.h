#pragma once

#include "CGamePlayer.h"
#include "CMouseCaption.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVariant>

class CGamePlayingCardView;
class CHandFanTables;
class CStage;

// One player's hand as a fan of card views, laid out from the fan tables by the number of
// cards and the seat's orientation. The view holds its own CGamePlayer record: owners
// restore it, may sort it, then call update(). For an enabled person's hand the cards
// whose own enabled flag is set light up under the pointer and can be dragged: a press
// reports EVENT_PLAYER_CARD_SELECT, a release inside desktopArea EVENT_PLAYER_CARD_GO;
// elsewhere the fan comes back whole and nothing is reported. A rebuild during a drag
// keeps the drag.
class CGamePlayerView : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int VID_HORZ = 0;
    static constexpr int VID_VERT = 1;
    static constexpr double LIGHT_DEFAULT = 1.3;
    // How far a computer opponent's selected card stands out along its upward direction.
    static constexpr double SELECTED_RAISE = 10;
    static inline const QRectF DESKTOP_AREA_DEFAULT{ 140, 140, 320, 175 };

    explicit CGamePlayerView(QGraphicsItem *parent = nullptr);
    ~CGamePlayerView() override;

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // VID_VERT chooses the vertical tables, anything else the horizontal ones; from the next update.
    void setVid(int vid);
    CGamePlayer &player() { return _player; }
    const CGamePlayer &player() const { return _player; }
    // Rebuilds the fan from the record.
    void update();
    void setEnabled(bool enabled);
    bool enabled() const { return _enabled; }
    int eventID() const { return _eventID; }
    // The card most recently taken hold of.
    const CGamePlayingCard &cardSelected() const;
    void setDesktopArea(const QRectF &area) { _desktopArea = area; }
    QRectF desktopArea() const { return _desktopArea; }
    const QList<CGamePlayingCardView *> &cards() const { return _cards; }
    // Hides (or shows) the faces of every current card view, not of the record.
    void setHide(bool hide);
    // The highlight's colour multipliers, applied to the drag copy at once.
    void light(double red, double green, double blue);
    const CMouseCaption &mouseCaption() const { return _mouseCaption; }
    CGamePlayingCardView *dragCopy() const { return _cardSelected; }

    // ---- Proxies of the record; none redraws -------------------------------------------------
    int playerType() const { return _player.type; }
    void setPlayerType(int type) { _player.type = type; }
    QString playerName() const { return _player.name; }
    void setPlayerName(const QString &name) { _player.name = name; }
    int playerID() const { return _player.id; }
    void setPlayerID(int id) { _player.id = id; }
    int playerBalance() const { return _player.balance; }
    void setPlayerBalance(int balance) { _player.balance = balance; }
    int playerCountCards() const { return _player.countCards(); }
    int playerAction() const { return _player.action(); }
    void setPlayerAction(int action) { _player.setAction(action); }
    QString playerDescription() const { return _player.description; }
    void setPlayerDescription(const QString &text) { _player.description = text; }
    QString playerAvatar() const { return _player.avatar; }
    void setPlayerAvatar(const QString &avatar) { _player.avatar = avatar; }
    int playerStatus() const { return _player.status(); }
    void setPlayerStatus(int status) { _player.setStatus(status); }
    int playerCountEnabledCards() const { return _player.countEnabledCards(); }
    CGamePlayingCardPtr playerSelectedCard() const { return _player.selectedCard(); }
    void playerCleanupCards() { _player.cleanupCards(); }
    void playerPutCard(const CPlayingCard &card) { _player.putCard(card); }
    void playerRemoveCard(const CPlayingCard &card) { _player.removeCard(card); }
    CGamePlayingCardPtr playerPeekCard(int index) const { return _player.peekCard(index); }
    void playerSortCardsByRank() { _player.sortCardsByRank(); }
    void playerSortCardsBySuit() { _player.sortCardsBySuit(); }

    QVariant tag;
    int id = 0;

signals:
    void changed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
    bool reactive(const CGamePlayingCardView *view) const;
    void applyReactions(CGamePlayingCardView *view);
    void press(CGamePlayingCardView *view, const QPointF &scenePos);
    void onMoved(const QPointF &scenePos);
    void onReleased(const QPointF &scenePos);
    void report(int eventID);

    CGamePlayer _player;
    QList<CGamePlayingCardView *> _cards;
    const CHandFanTables *_tables = nullptr;
    bool _enabled = false;
    int _eventID = 0;
    CGamePlayingCardView *_cardSelected = nullptr;
    CMouseCaption _mouseCaption;
    QRectF _desktopArea = DESKTOP_AREA_DEFAULT;
    double _light[3] = { LIGHT_DEFAULT, LIGHT_DEFAULT, LIGHT_DEFAULT };
    QPointer<CStage> _stage;
};
