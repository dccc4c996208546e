#pragma once

#include "CFakeAudioBackend.h"
#include "DesignStage.h"

#include <QPointF>
#include <QString>

// The real resource package behind CMain::resourceClass on the design stage, virtual time
// and a fake audio backend, for screens and dialogs driven the way a person drives them.
// The package comes from the main object that ScreenPackage starts once per test program.
class PackageStage : public DesignStage
{
public:
    explicit PackageStage(const QString &langID = QStringLiteral("en"));
    ~PackageStage();

    // False when resources.bin has not been built; tests then skip.
    static bool available();
    // The string table and the picture endings of the language.
    static void useLanguage(const QString &langID);

    CFakeAudioBackend audio;

    // Adds an item at a position of the design space.
    template <class T> T *add(T *item, QPointF pos = QPointF())
    {
        scene.addItem(item);
        item->setPos(pos);
        return item;
    }

    // A press, the release and the button's 100 ms press look, on virtual time.
    void click(QPointF scenePos);
    // Keys go to the scene, whatever holds the view's focus.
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
