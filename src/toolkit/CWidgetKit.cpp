/*
 * Helpers for widgets: they brighten colours and images, choose fonts, tell containers of a change
 * and deal with touch input. They hold no state here, though useSingleTouchPoints changes a
 * setting of the whole application.
 */
#include "CWidgetKit.h"

#include "CResourceNames.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGraphicsObject>
#include <QGraphicsSceneMouseEvent>
#include <QMetaMethod>

namespace {
int brightenChannel(int value)
{
    // Without the cap, a channel above 255 would wrap around in qRgba and come out dark.
    return qMin(255, qRound(value * CWidgetKit::BRIGHTEN_FACTOR));
}
} // namespace

QColor CWidgetKit::brighten(const QColor &color)
{
    return QColor(brightenChannel(color.red()), brightenChannel(color.green()), brightenChannel(color.blue()),
        color.alpha());
}

QImage CWidgetKit::brighten(const QImage &image)
{
    if (image.isNull())
        return image;
    // Work on straight (not premultiplied) values so that the factor applies to the colour itself.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(
                brightenChannel(qRed(p)), brightenChannel(qGreen(p)), brightenChannel(qBlue(p)), qAlpha(p));
        }
    }
    return out;
}

QFont CWidgetKit::font(const QString &name, int pixelSize, bool bold)
{
    // The package's fonts go by their resource names; they register under their face names.
    QString family = name;
    if (name == CResourceNames::FONT_LAURELS)
        family = CResourceNames::FACE_LAURELS;
    else if (name == CResourceNames::FONT_MARCK_SCRIPT)
        family = CResourceNames::FACE_MARCK_SCRIPT;
    QFont f;
    // A family that is not registered stays first in the list, followed by common fonts to fall
    // back on.
    if (QFontDatabase::hasFamily(family))
        f.setFamily(family);
    else
        f.setFamilies({ family, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif") });
    f.setStyleHint(QFont::SansSerif);
    // Qt refuses a pixel size of zero or less.
    f.setPixelSize(qMax(1, pixelSize));
    f.setBold(bold);
    return f;
}

void CWidgetKit::bubble(QGraphicsObject *source)
{
    for (QGraphicsItem *p = source->parentItem(); p; p = p->parentItem()) {
        QGraphicsObject *container = p->toGraphicsObject();
        if (!container)
            continue;
        const QMetaObject *meta = container->metaObject();
        // Containers are recognised by the signature of their signal, not by their type; ancestors
        // without it are passed over.
        const int index = meta->indexOfSignal("childChanged(QObject*)");
        if (index >= 0)
            meta->method(index).invoke(container, Qt::DirectConnection, Q_ARG(QObject *, source));
        // Tested after the notice, so a container that stops the bubbling still hears of the
        // change itself, while its ancestors do not.
        if (container->property(STOP_BUBBLE).toBool())
            break;
    }
}

void CWidgetKit::useSingleTouchPoints()
{
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true);
}

bool CWidgetKit::isTouchRelease(const QGraphicsSceneMouseEvent *event)
{
    // Mouse events made from touches are marked as synthesized, whereas those of a real mouse are
    // not.
    return event->source() != Qt::MouseEventNotSynthesized;
}
