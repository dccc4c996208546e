#pragma once

#include "CSound.h"

#include <QObject>
#include <memory>

// The platform's handle on one playing sound: a volume from 0 to 1, a stop, and an end
// notice when the sound has played to its end (never after stop()).
class CAudioChannel : public QObject
{
    Q_OBJECT
public:
    explicit CAudioChannel(const CSound &sound, QObject *parent = nullptr)
        : QObject(parent)
        , _sound(sound)
    {
    }

    const CSound &sound() const { return _sound; }
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void stop() = 0;

    // Owners drop a channel from inside its own end notice: deletion waits for the event loop.
    struct Deleter
    {
        void operator()(CAudioChannel *channel) const
        {
            channel->disconnect();
            channel->stop();
            channel->deleteLater();
        }
    };

signals:
    void soundComplete();

private:
    CSound _sound;
};

using CAudioChannelPtr = std::unique_ptr<CAudioChannel, CAudioChannel::Deleter>;
