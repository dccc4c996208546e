#pragma once

#include "CFakeAudioBackend.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class QGraphicsItem;

// The real resource package behind CMain::resourceClass, a display of 800 x 450 design
// units shown at 1:1 in a view, virtual time and a fake audio backend, for screens and
// dialogs driven the way a person drives them. The package comes from the main object
// that ScreenPackage starts once per test program.
class PackageStage
{
public:
    explicit PackageStage(const QString &langID = QStringLiteral("en"));
    ~PackageStage();

    // False when resources.bin has not been built; tests then skip.
    static bool available();
    // The string table and the picture endings of the language.
    static void useLanguage(const QString &langID);

    QGraphicsScene scene;
    QGraphicsView view;
    CFakeAudioBackend audio;

    // Adds an item at a position of the design space.
    template <class T> T *add(T *item, QPointF pos = QPointF())
    {
        scene.addItem(item);
        item->setPos(pos);
        return item;
    }

    // Pointer input through the view's viewport, at design-space coordinates.
    void press(QPointF scenePos);
    void release(QPointF scenePos);
    // A press, the release and the button's 100 ms press look, on virtual time.
    void click(QPointF scenePos);
    void key(int key, const QString &text = QString());
    void type(const QString &text);
    void advance(qint64 ms);
    void frames(int count);

    // The sounds played since the stage was built (or the last forget), by name.
    QStringList sounds() const;
    int soundCount(const QString &name) const;
    void forgetSounds();

    // The picture of the package as the code receives it.
    static QImage packaged(const QString &name);
    // The scene drawn over black into a picture of the design size times scale.
    QImage render(int scale = 1);

private:
    qsizetype _soundsForgotten = 0;
};

// Two pictures with the same pixels (device pixel ratio aside).
bool samePicture(const QImage &a, const QImage &b);

// The eventID of every change notice an object raises, in order.
template <class W> std::shared_ptr<QList<int>> listen(W *widget)
{
    auto log = std::make_shared<QList<int>>();
    QObject::connect(widget, &W::changed, widget, [widget, log]() { log->append(widget->eventID()); });
    return log;
}
