/*
 * Serves avatar pictures without waiting: getImage answers at once with whatever the entry holds
 * and leaves the load to run behind it. Both ways of filling an entry, a load through setSrc and a
 * serialised picture through restore, follow the same order of create, listen and then fill, so
 * that the completion finds its listener. The completed entry is kept in _event for the slots to
 * read until the next completion or clearEvent.
 */
#include "CAvatarImageFactory.h"

#include "CImage.h"

CAvatarImageFactory::CAvatarImageFactory(QObject *parent)
    : QObject(parent)
{
}

CAvatarImageFactory *CAvatarImageFactory::instance()
{
    static CAvatarImageFactory *factory = new CAvatarImageFactory; // lives as long as the process
    return factory;
}

QImage CAvatarImageFactory::noImage()
{
    return instance()->_noImage;
}

void CAvatarImageFactory::setNoImage(const QImage &image)
{
    instance()->_noImage = image;
}

CImage *CAvatarImageFactory::entry(const QString &src)
{
    return instance()->_bySource.value(src, nullptr);
}

int CAvatarImageFactory::count()
{
    return int(instance()->_bySource.size());
}

CImage *CAvatarImageFactory::create(const QString &src)
{
    // The empty source keeps the constructor from starting a load before the caller has attached
    // its listener.
    auto *image = new CImage(QString(), AVATAR_WIDTH, AVATAR_HEIGHT, true, this);
    _bySource.insert(src, image);
    return image;
}

void CAvatarImageFactory::listen(CImage *image)
{
    disconnect(image, &CImage::complete, this, nullptr); // never two listeners for one entry
    connect(image, &CImage::complete, this, [this, image] { onEntryComplete(image); });
}

void CAvatarImageFactory::onEntryComplete(CImage *image)
{
    // Each listen announces one completion; a later one needs a new restoreImage.
    disconnect(image, &CImage::complete, this, nullptr);
    // Set before the signal, since slots ask imageEvent() which entry it is about.
    _event = image;
    emit complete();
}

QImage CAvatarImageFactory::getImage(const QString &src)
{
    CAvatarImageFactory *f = instance();
    // An entry without a bitmap is still loading or has failed; either way the placeholder is
    // returned and no second load starts.
    if (CImage *image = entry(src))
        return image->bitmapData().isNull() ? f->_noImage : image->bitmapData();
    if (src.isEmpty())
        return f->_noImage;
    CImage *image = f->create(src);
    f->listen(image);
    image->setSrc(src);
    return f->_noImage;
}

QString CAvatarImageFactory::serializeImage(const QString &src)
{
    CImage *image = entry(src);
    return image ? image->serialize() : QString();
}

void CAvatarImageFactory::restoreImage(const QString &src, const QString &serialized, bool overwrite)
{
    if (src.isEmpty())
        return;
    CAvatarImageFactory *f = instance();
    if (CImage *image = entry(src)) {
        // The last completion removed the listener, and restore can emit complete() inside the
        // call, so it is attached again first.
        f->listen(image);
        image->restore(src, serialized, overwrite);
        return;
    }
    CImage *image = f->create(src);
    f->listen(image);
    // A text that cannot be read must not leave an entry that never loads: the source
    // then loads like any other.
    if (!image->restore(src, serialized, overwrite) && image->src().isEmpty())
        image->setSrc(src);
}

CImage *CAvatarImageFactory::imageEvent()
{
    return instance()->_event;
}

void CAvatarImageFactory::clearEvent()
{
    instance()->_event = nullptr;
}
