#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class CImage;

// The process-wide avatar cache: one CImage per source text, never removed. It hands out an entry's picture,
// or the placeholder while there is none, and announces each entry that completes. A failed entry is not
// tried again. Main thread only.
class CAvatarImageFactory : public QObject
{
    Q_OBJECT
public:
    static constexpr int AVATAR_WIDTH = 75;
    static constexpr int AVATAR_HEIGHT = 100;

    static CAvatarImageFactory *instance();

    static QImage noImage();
    static void setNoImage(const QImage &image);

    // The entry's picture, else the placeholder. A new non-empty source gets an entry
    // that starts loading at once.
    static QImage getImage(const QString &src);
    // The entry's serialised image; "" without an entry or a picture.
    static QString serializeImage(const QString &src);
    // Has the source's entry (made when missing) take a serialised image.
    static void restoreImage(const QString &src, const QString &serialized, bool overwrite = false);
    // The entry whose completion was announced last; null when none.
    static CImage *imageEvent();
    static void clearEvent();

    static CImage *entry(const QString &src);
    static int count();

signals:
    // Read imageEvent() during the notice and compare its src with the awaited one.
    void complete();

private:
    explicit CAvatarImageFactory(QObject *parent = nullptr);
    CImage *create(const QString &src);
    void listen(CImage *image);
    void onEntryComplete(CImage *image);

    QImage _noImage;
    // Every entry, owned by the factory and never removed.
    QHash<QString, CImage *> _bySource;
    CImage *_event = nullptr;
};
