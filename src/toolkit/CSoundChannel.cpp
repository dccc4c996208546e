/*
 * Plays one sound at a time through a backend channel that is held only while a sound plays. A
 * sound ends by a new play, an immediate stop, a fade stepped by the timer, or the backend's
 * completion notice; all of them drop the channel and reset the fade factor. The level sent to the
 * backend is volume times fade, or 0 while muted. A self-owned object schedules its deletion once
 * it is left without a backend channel.
 */
#include "CSoundChannel.h"

#include "IAudioBackend.h"

#include <algorithm>

// Read once when a channel is constructed, so a later change leaves existing channels alone. Each
// thread has its own value.
thread_local double CSoundChannel::_volumeDef = 1.0;

CSoundChannel::CSoundChannel(QObject *parent)
    : QObject(parent)
    , _volume(_volumeDef)
{
    connect(&_silentTimer, &CTimer::timer, this, &CSoundChannel::onSilentTimer);
}

CSoundChannel::~CSoundChannel() = default;

CSoundChannel *CSoundChannel::create()
{
    auto *channel = new CSoundChannel;
    channel->_autoDelete = true;
    return channel;
}

double CSoundChannel::volumeDef()
{
    return _volumeDef;
}

void CSoundChannel::setVolumeDef(double value)
{
    _volumeDef = std::clamp(value, 0.0, 1.0);
}

void CSoundChannel::setVolume(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (value == _volume)
        return;
    _volume = value;
    applyVolume();
}

void CSoundChannel::setMute(bool value)
{
    if (value == _mute)
        return;
    _mute = value;
    applyVolume();
}

void CSoundChannel::setFadingTime(int ms)
{
    _fadingTime = std::clamp(ms, FADING_TIME_MIN, FADING_TIME_MAX);
}

void CSoundChannel::applyVolume()
{
    if (!_channel)
        return;
    if (_mute)
        _channel->setVolume(0);
    else
        _channel->setVolume(fading() ? _volumeFade * _volume : _volume);
}

CSoundChannel *CSoundChannel::play(const CSound &sound, bool loop)
{
    // A fade still running for the old sound would otherwise go on to silence the new one.
    _silentTimer.stop();
    // The old sound ends at once, without a fade and without a notice.
    dropChannel();
    _volumeFade = 1.0;
    _sound = sound;
    _looped = loop;
    startChannel();
    releaseIfIdle();
    return this;
}

void CSoundChannel::startChannel()
{
    if (_sound.isNull())
        return;
    _channel = IAudioBackend::instance()->play(_sound);
    if (!_channel)
        return;
    _played = true;
    _channel->setVolume(_mute ? 0 : _volume);
    connect(_channel.get(), &CAudioChannel::soundComplete, this, &CSoundChannel::onChannelComplete);
}

void CSoundChannel::dropChannel()
{
    // The deleter unhooks the end notice and stops the platform channel.
    _channel.reset();
    _played = false;
}

void CSoundChannel::stop(bool immediately)
{
    if (!_channel)
        return;
    if (!immediately) {
        // A repeated soft stop lets the running fade continue instead of restarting it.
        if (!_silentTimer.running())
            _silentTimer.start();
        return;
    }
    _silentTimer.stop();
    dropChannel();
    _volumeFade = 1.0;
    _sound = CSound();
    releaseIfIdle();
}

void CSoundChannel::onSilentTimer()
{
    // A sound that ends by itself during a fade leaves the timer running; the next tick stops it
    // here.
    if (!_channel) {
        _silentTimer.stop();
        return;
    }
    // A tick of one tenth of the fading time lowers the factor by 0.1. A changed fading time
    // applies from the next tick.
    _volumeFade -= double(SILENT_INTERVAL) / _fadingTime;
    if (_volumeFade < 0) {
        _silentTimer.stop();
        dropChannel();
        _sound = CSound();
        _volumeFade = 1.0;
        releaseIfIdle();
        return;
    }
    _channel->setVolume(_mute ? 0 : _volumeFade * _volume);
}

void CSoundChannel::onChannelComplete()
{
    dropChannel();
    _volumeFade = 1.0;
    // A loop that reaches its end during a fade is not restarted; it counts as complete and is
    // reported.
    if (_looped && !_sound.isNull() && !_silentTimer.running()) {
        startChannel();
        if (_channel)
            return;
        // A restart without a channel ends the loop silently.
        _sound = CSound();
        releaseIfIdle();
        return;
    }
    _sound = CSound();
    // The old sound is cleared first, so a slot may call play again; the idle check below then
    // finds the new channel and keeps the object.
    emit soundComplete();
    releaseIfIdle();
}

void CSoundChannel::releaseIfIdle()
{
    if (_autoDelete && !_channel)
        deleteLater();
}
