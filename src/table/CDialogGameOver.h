#pragma once

#include "CTableDialog.h"

#include <QList>

class CGameModel;
class CTableText;
class QGraphicsPixmapItem;

// The end of a game: under the title, the winners below their heading and the losers
// below theirs, laid out by how many there are of each; OK reports EVENT_CLOSED.
class CDialogGameOver : public CTableDialog
{
    Q_OBJECT
public:
    explicit CDialogGameOver(QGraphicsItem *parent = nullptr);

    // The viewer's id does not change what is shown.
    void setGame(const CGameModel &game, int userID);

    QGraphicsPixmapItem *title() const { return _title; }
    QGraphicsPixmapItem *winnersHeading() const { return _winnersHeading; }
    QGraphicsPixmapItem *losersHeading() const { return _losersHeading; }
    const QList<CTableText *> &winnerNames() const { return _winners; }
    const QList<CTableText *> &loserNames() const { return _losers; }

private:
    QGraphicsPixmapItem *_title = nullptr;
    QGraphicsPixmapItem *_winnersHeading = nullptr;
    QGraphicsPixmapItem *_losersHeading = nullptr;
    QList<CTableText *> _winners;
    QList<CTableText *> _losers;
};
