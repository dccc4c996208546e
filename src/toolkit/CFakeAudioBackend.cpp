/*
 * Replaces real audio with objects a test drives by hand: play() hands out silent channels and
 * remembers them, and load() only queues a request until finishLoad() answers it.
 */
#include "CFakeAudioBackend.h"

void CFakeAudioChannel::finish()
{
    // The end notice goes out at most once, and not after a stop.
    if (_stopped || _finished)
        return;
    _finished = true;
    emit soundComplete();
}

CFakeAudioBackend::CFakeAudioBackend()
{
    IAudioBackend::setInstance(this);
}

CFakeAudioBackend::~CFakeAudioBackend()
{
    // A backend installed in the meantime stays in place.
    if (IAudioBackend::instance() == this)
        IAudioBackend::setInstance(nullptr);
}

CAudioChannelPtr CFakeAudioBackend::play(const CSound &sound)
{
    if (!channelsAvailable || sound.isNull())
        return nullptr;
    auto *channel = new CFakeAudioChannel(sound);
    channels.append(channel);
    return CAudioChannelPtr(channel);
}

void CFakeAudioBackend::load(const QString &path, QObject *receiver, LoadDone done)
{
    _loads.append({ path, receiver, std::move(done) });
}

int CFakeAudioBackend::playingCount() const
{
    int count = 0;
    for (const auto &channel : channels) {
        if (channel && !channel->stopped() && !channel->finished())
            ++count;
    }
    return count;
}

QStringList CFakeAudioBackend::pendingLoads() const
{
    QStringList paths;
    for (const Load &load : _loads)
        paths.append(load.path);
    return paths;
}

bool CFakeAudioBackend::finishLoad(const QString &path, bool ok, const QByteArray &data)
{
    for (int i = 0; i < _loads.size(); ++i) {
        if (_loads[i].path != path)
            continue;
        // Taken off the queue before the callback runs, so the callback may itself queue or finish
        // loads.
        Load load = _loads.takeAt(i);
        // A receiver deleted meanwhile gets no callback, yet the load counts as finished.
        if (load.receiver)
            load.done(ok ? CSound::fromFile(path, data) : CSound());
        return true;
    }
    return false;
}
