#include "Gallery.h"

#include "CGameView.h"
#include "CMain.h"
#include "PlayedApp.h"

#include <QDir>
#include <QImage>
#include <QPainter>

Gallery::Gallery(const QString &prefix)
    : _prefix(prefix)
{
    // The pictures of an earlier run of the same walk go: the folder shows this run only.
    QDir dir(folder());
    for (const QString &name : dir.entryList({ prefix + QStringLiteral("-*.png") }, QDir::Files))
        dir.remove(name);
}

QString Gallery::folder()
{
    return QStringLiteral(KESTRUM_BINARY_DIR "/play-gallery");
}

QString Gallery::shoot(PlayedApp &app, const QString &step)
{
    QDir().mkpath(folder());
    // The design space at the window's default size, as the scene draws it there.
    QImage picture(CGameView::DEFAULT_WIDTH, CGameView::DEFAULT_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        app.scene()->render(&painter, QRectF(picture.rect()), QRectF(0, 0, CMain::WIDTH, CMain::HEIGHT));
    }
    const QString path = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(folder(), _prefix)
                             .arg(++_count, 2, 10, QLatin1Char('0'))
                             .arg(step);
    picture.save(path);
    return path;
}
