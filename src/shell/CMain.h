#pragma once

#include "CMessage.h"

#include <QGraphicsObject>
#include <QVariant>

class CMessageHub;

// The main object of the application: the root of the display in the 800 x 450 design
// space and the owner of the message hub of its thread.
class CMain : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int APP_LAND_WIDTH = 800;
    static constexpr int APP_LAND_HEIGHT = 450;

    explicit CMain(QGraphicsItem *parent = nullptr);
    ~CMain() override;

    // The first main object constructed in this thread.
    static CMain *instance() { return _instance; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // ---- Message hub ----------------------------------------------------------------
    // Every engine, endpoint and the login state send through here. Ids below 20000 go
    // to the client engine, the rest to the backside engine; the frame identifier never
    // crosses. Before this thread has a hub, nothing happens.
    static void postMessage(int msgID, int msgType, const QVariant &msg);
    static void postMessage(const CMessage &message);

    CMessageHub *hub() const { return _hub; }

private:
    static thread_local CMain *_instance;

    CMessageHub *_hub = nullptr;
};
