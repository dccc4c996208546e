#pragma once

#include "CAudioChannel.h"
#include "CTimer.h"
#include "ToolkitTimings.h"

#include <QObject>
#include <QVariant>

// Plays one sound effect with its own volume and mute switch, optional looping and a
// timed fade-out. Callers test the global sound switch themselves.
//
// Fire and forget: CSoundChannel::create()->play(sound) gives a channel that owns itself
// and is deleted once its sound has ended or been stopped. A channel made with the
// constructor belongs to its creator (or QObject parent) and is never deleted by itself.
class CSoundChannel : public QObject
{
    Q_OBJECT
public:
    static constexpr int SILENT_INTERVAL = ToolkitTimings::SOUND_SILENT_INTERVAL_MS;
    static constexpr int FADING_TIME_MIN = ToolkitTimings::SOUND_FADING_TIME_MIN_MS;
    static constexpr int FADING_TIME_MAX = ToolkitTimings::SOUND_FADING_TIME_MAX_MS;

    explicit CSoundChannel(QObject *parent = nullptr);
    ~CSoundChannel() override;

    // A self-owned channel for one sound (or one loop until stopped).
    static CSoundChannel *create();

    static double volumeDef();
    static void setVolumeDef(double value);

    double volume() const { return _volume; }
    void setVolume(double value);
    bool mute() const { return _mute; }
    void setMute(bool value);
    bool played() const { return _played; }
    int fadingTime() const { return _fadingTime; }
    void setFadingTime(int ms);
    bool fading() const { return _silentTimer.running(); }

    CSoundChannel *play(const CSound &sound, bool loop = false);
    void stop(bool immediately = false);

    // The playback channel's level, for tests and meters; -1 without a channel.
    double channelVolume() const { return _channel ? _channel->volume() : -1; }

    QVariant tag;
    QVariant id = 0;

signals:
    // The sound ended by itself and is not restarted. A stop or a finished fade raises nothing.
    void soundComplete();

private:
    void startChannel();
    void dropChannel();
    void applyVolume();
    void onSilentTimer();
    void onChannelComplete();
    void releaseIfIdle();

    static thread_local double _volumeDef;

    double _volumeFade = 1.0;
    double _volume;
    CAudioChannelPtr _channel;
    bool _mute = false;
    CTimer _silentTimer{ SILENT_INTERVAL };
    bool _played = false;
    CSound _sound;
    bool _looped = false;
    int _fadingTime = 250;
    bool _autoDelete = false;
};
