#pragma once

#include "CGameScreenObject.h"
#include "CGameUserEntity.h"

#include <QList>
#include <array>
#include <optional>

class CSimpleButton;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

// The top of the players' rating: four numbered rows, each with a name, a dotted leader
// and the score. A press on a row that holds a player reports EVENT_PLAYER_INFO with
// that player as selectedPlayer(); any other press clears it. Main menu reports
// EVENT_MAIN_MENU.
class CGameScreenRating : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int ROWS = 4;
    // 29 dots separated by single blanks, seen through each row's leader window.
    static const QString NAME_DEFAULT;

    CGameScreenRating();
    ~CGameScreenRating() override;

    // Row k takes entry k; rows beyond the list hold no player; entries after the fourth
    // are not shown.
    void setPlayers(const QList<CGameUserEntity> &players);
    // A copy of the player of the row pressed last; none after a press that hit no filled row.
    const std::optional<CGameUserEntity> &selectedPlayer() const { return _selectedPlayer; }

    // What a row shows, for its owner's checks and the gallery.
    QString rowName(int row) const;
    QString rowScore(int row) const;
    // The leader window's left edge and width in design units.
    QRectF rowLeader(int row) const;

protected:
    void loadPictures() override;
    void releasePictures() override;
    void buttonPressed(CSimpleButton *button) override;

private:
    class HitArea;
    struct Row
    {
        QGraphicsSimpleTextItem *number = nullptr;
        QGraphicsRectItem *leaderWindow = nullptr;
        QGraphicsSimpleTextItem *leader = nullptr;
        QGraphicsSimpleTextItem *name = nullptr;
        QGraphicsSimpleTextItem *score = nullptr;
        HitArea *hit = nullptr;
        std::optional<CGameUserEntity> player;
    };

    void fillRow(Row &row, const CGameUserEntity *player);
    void rowPressed(int row);
    void pressedElsewhere();

    QGraphicsPixmapItem *_title = nullptr;
    CSimpleButton *_mainMenu = nullptr;
    std::array<Row, ROWS> _rows;
    std::optional<CGameUserEntity> _selectedPlayer;
};
