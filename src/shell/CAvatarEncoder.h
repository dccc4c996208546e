#pragma once

#include <QImage>
#include <QString>

// How an avatar travels to a web server: the web server takes a picture, not its source.
// The application installs encodeAvatar into the web-API model at start.
class CAvatarEncoder
{
public:
    CAvatarEncoder() = delete;

    // The avatar field as sent: the centre 75 x 100 of the picture in the text's second
    // "||" part, as Base64 JPEG on white, or the text unchanged when it has none.
    static QString encodeAvatar(const QString &avatar);
    // The 75 x 100 block sent for a picture (before JPEG encoding).
    static QImage avatarCanvas(const QImage &picture);
};
