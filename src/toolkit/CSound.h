#pragma once

#include <QByteArray>
#include <QString>

// A playable sound: a built-in sound or song of the resource package, or a song loaded
// from a file. A value type; copies share the loaded bytes.
class CSound
{
public:
    // Short effects go to a low-latency player; songs are streamed by a media player.
    enum Kind
    {
        EFFECT,
        SONG
    };

    CSound() = default;
    static CSound effect(const QString &resourceName);
    static CSound song(const QString &resourceName);
    static CSound fromFile(const QString &path, const QByteArray &data, Kind kind = SONG);

    bool isNull() const { return _source.isEmpty(); }
    Kind kind() const { return _kind; }
    bool isResource() const { return _resource; }
    // The resource name, or the file's path.
    const QString &source() const { return _source; }
    // The encoded bytes: read from the package on demand, held for a file.
    QByteArray data() const;
    // Length in ms read from a WAV or MP3 header and frames; -1 when the format is not known.
    qint64 durationMs() const;

    static qint64 wavDurationMs(const QByteArray &bytes);
    static qint64 mp3DurationMs(const QByteArray &bytes);
    static bool looksLikeMp3(const QByteArray &bytes);

    bool operator==(const CSound &other) const
    {
        return _kind == other._kind && _resource == other._resource && _source == other._source;
    }

private:
    Kind _kind = EFFECT;
    bool _resource = false;
    QString _source;
    QByteArray _data;
};
