#pragma once

#include <QString>
#include <QVariantMap>

// The switch notice CMain raises when the sound or music switch changes; data holds
// one field, soundMute or musicMute, with the new value.
class CEngineEvent
{
public:
    static inline const QString MUSIC_MUTE = QStringLiteral("EngineEventMusicMute");
    static inline const QString SOUND_MUTE = QStringLiteral("EngineEventSoundMute");

    explicit CEngineEvent(const QString &type, const QVariantMap &data = {})
        : _type(type)
        , data(data)
    {
    }

    const QString &type() const { return _type; }

private:
    QString _type;

public:
    QVariantMap data;
};
