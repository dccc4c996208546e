#pragma once

#include "CTableDialog.h"

#include <QList>

class CGameModel;
class CTableText;
class QGraphicsPixmapItem;

// A game broken off because players left it: under the title, a heading for one leaver or
// several and their names; OK reports EVENT_CLOSED.
class CDialogGameBreak : public CTableDialog
{
    Q_OBJECT
public:
    explicit CDialogGameBreak(QGraphicsItem *parent = nullptr);

    void setGame(const CGameModel &game);

    QGraphicsPixmapItem *title() const { return _title; }
    QGraphicsPixmapItem *heading() const { return _heading; }
    const QList<CTableText *> &names() const { return _names; }

private:
    QGraphicsPixmapItem *_title = nullptr;
    QGraphicsPixmapItem *_heading = nullptr;
    QList<CTableText *> _names;
};
