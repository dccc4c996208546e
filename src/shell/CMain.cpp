#include "CMain.h"

#include "CMessageHub.h"

thread_local CMain *CMain::_instance = nullptr;

CMain::CMain(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    if (!_instance)
        _instance = this;
    _hub = new CMessageHub(this);
}

CMain::~CMain()
{
    if (_instance == this)
        _instance = nullptr;
}

QRectF CMain::boundingRect() const { return QRectF(0, 0, APP_LAND_WIDTH, APP_LAND_HEIGHT); }

void CMain::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

// ---- Message hub ------------------------------------------------------------------------

void CMain::postMessage(int msgID, int msgType, const QVariant &msg)
{
    postMessage(CMessage{msgID, msgType, msg, 0});
}

void CMain::postMessage(const CMessage &message)
{
    if (CMessageHub *hub = CMessageHub::current())
        hub->post(message);
}
