/*
 * Feeds pointer input to the stage's viewport and draws the scene, and overrides the frame rate
 * for a scope through CMain's services. A click is a press and a release at one point, with no
 * move before it.
 */
#include "TableScene.h"

#include "CMain.h"

#include <QApplication>
#include <QMouseEvent>

TableScene::TableScene()
{
    parkPointer();
}

void TableScene::move(const QPointF &p)
{
    // Sent directly rather than through QTest::mouseMove, which drops a move to the place it
    // last moved to.
    QMouseEvent event(QEvent::MouseMove, at(p), view.viewport()->mapToGlobal(at(p)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void TableScene::click(const QPointF &p)
{
    press(p);
    release(p);
}

QImage TableScene::render(qreal scale)
{
    return DesignStage::render(scale, QColor(0x10, 0x30, 0x20));
}

FrameRate::FrameRate(int rate)
{
    CMain::Services services = CMain::services();
    services.frameRate = [rate]() { return rate; };
    CMain::setServices(services);
}

FrameRate::~FrameRate()
{
    CMain::Services services = CMain::services();
    // Clears the function instead of restoring an earlier one, so two scopes should not overlap.
    services.frameRate = nullptr;
    CMain::setServices(services);
}
