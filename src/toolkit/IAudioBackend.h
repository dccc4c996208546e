#pragma once

#include "CAudioChannel.h"

#include <QObject>
#include <QString>
#include <functional>

// Sound output of the platform. The QtMultimedia backend serves the application; tests
// install a fake that plays nothing and lets them end sounds and finish loads by hand.
class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;

    // Starts the sound at full volume. Null when the platform gives no channel.
    virtual CAudioChannelPtr play(const CSound &sound) = 0;

    // Loads a song file in the background. done runs later on the caller's thread, with
    // the sound or, on failure, a null sound; not at all once receiver is gone.
    using LoadDone = std::function<void(const CSound &)>;
    virtual void load(const QString &path, QObject *receiver, LoadDone done) = 0;

    // The backend in use on this thread: the QtMultimedia one unless one was installed.
    static IAudioBackend *instance();
    // Installs a backend (not owned); nullptr restores the QtMultimedia one.
    static void setInstance(IAudioBackend *backend);
};
