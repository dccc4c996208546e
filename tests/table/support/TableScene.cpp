#include "TableScene.h"

#include "CFrameClock.h"
#include "CMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

TableScene::TableScene()
{
    scene.setSceneRect(0, 0, 800, 450);
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(800, 450);
    view.show();
    QTest::mouseMove(view.viewport(), QPoint(799, 449));
}

TableScene::~TableScene() = default;

QPoint TableScene::at(const QPointF &scenePos) const
{
    return view.mapFromScene(scenePos);
}

void TableScene::press(const QPointF &p)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(p));
}

void TableScene::move(const QPointF &p)
{
    // QTest::mouseMove sends no button state; a drag holds the left button, a hover none.
    QMouseEvent event(QEvent::MouseMove, at(p), view.viewport()->mapToGlobal(at(p)), Qt::NoButton,
        _down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void TableScene::release(const QPointF &p)
{
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(p));
}

void TableScene::click(const QPointF &p)
{
    press(p);
    release(p);
}

QImage TableScene::render(qreal scale)
{
    QImage image(qRound(800 * scale), qRound(450 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x10, 0x30, 0x20));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(0, 0, 800, 450));
    return image;
}

void stepFrames(int n)
{
    for (int i = 0; i < n; ++i)
        CFrameClock::instance()->step();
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
    services.frameRate = nullptr;
    CMain::setServices(services);
}
