/*
 * Turns each sound into a channel object that starts playing in its constructor and announces its
 * end through soundComplete(). play() picks the channel: a timer when there is no output device,
 * otherwise one for effects or one for songs. The channels share the _done flag, which both a
 * natural end and stop() set, so whichever comes first decides whether an end is announced. load()
 * is separate from playback: it reads a song file on a pool thread and hands the result back on
 * the main thread.
 */
#include "CQtAudioBackend.h"

#include "CResourcePackage.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAudio, "kestrum.toolkit.audio", QtWarningMsg)

namespace {
// Qt's media classes take resources as qrc URLs, so a path of the form ":/a.wav" becomes
// "qrc:/a.wav".
QUrl sourceUrl(const CSound &sound)
{
    if (sound.isResource())
        return QUrl(QStringLiteral("qrc") + CResourcePackage::path(sound.source()));
    return QUrl::fromLocalFile(sound.source());
}

// The common part of the real channels: an end notice at most once, never after stop().
class CQtChannel : public CAudioChannel
{
public:
    using CAudioChannel::CAudioChannel;

protected:
    void finish()
    {
        if (_done)
            return;
        // Set before the signal, so a listener that leads back here cannot cause a second notice.
        // One failure may also arrive twice, as a status change and as an error.
        _done = true;
        emit soundComplete();
    }
    bool _done = false;
};

class CEffectChannel : public CQtChannel
{
public:
    explicit CEffectChannel(const CSound &sound)
        : CQtChannel(sound)
    {
        _effect.setSource(sourceUrl(sound));
        connect(&_effect, &QSoundEffect::playingChanged, this, [this] {
            // The signal fires on starting as well as on ending; only the change to not playing is
            // an end.
            if (!_effect.isPlaying())
                finish();
        });
        connect(&_effect, &QSoundEffect::statusChanged, this, [this] {
            if (_effect.status() == QSoundEffect::Error) {
                // The constructor parameter hides the method of the same name and is not captured,
                // hence the explicit this.
                qCWarning(lcAudio) << "sound failed to load:" << this->sound().source();
                finish();
            }
        });
        _effect.play();
    }
    double volume() const override { return _effect.volume(); }
    void setVolume(double volume) override { _effect.setVolume(float(volume)); }
    void stop() override
    {
        // Must come before the effect is stopped: stopping makes it signal that it no longer
        // plays, which would otherwise be announced as a natural end.
        _done = true;
        _effect.stop();
    }

private:
    QSoundEffect _effect;
};

class CSongChannel : public CQtChannel
{
public:
    explicit CSongChannel(const CSound &sound)
        : CQtChannel(sound)
    {
        _player.setAudioOutput(&_output);
        connect(&_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                finish();
        });
        // A song that cannot be decoded counts as ended, so the music goes on with the next.
        connect(
            &_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
                qCWarning(lcAudio) << "song failed:" << this->sound().source() << text;
                finish();
            });
        // The source is set only after the handlers are connected, so a failure while opening it
        // is still noticed.
        _player.setSource(sourceUrl(sound));
        _player.play();
    }
    double volume() const override { return _output.volume(); }
    void setVolume(double volume) override { _output.setVolume(float(volume)); }
    void stop() override
    {
        _done = true;
        _player.stop();
    }

private:
    // Declared before the player so that it is destroyed after it; the player holds a pointer to
    // this output.
    QAudioOutput _output;
    QMediaPlayer _player;
};

class CSilentChannel : public CQtChannel
{
public:
    CSilentChannel(const CSound &sound, qint64 durationMs)
        : CQtChannel(sound)
    {
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, [this] { finish(); });
        // QTimer takes an int, so 3000000000 ms is cut to 2147483647. A length of 0 still ends
        // through the event loop, after play() has returned, which gives the caller time to
        // connect.
        _timer.start(int(std::clamp<qint64>(durationMs, 0, INT_MAX)));
    }
    double volume() const override { return _volume; }
    void setVolume(double volume) override { _volume = volume; }
    void stop() override
    {
        _done = true;
        _timer.stop();
    }

private:
    QTimer _timer;
    // Has no audible effect; it is kept so that volume() returns what was set.
    double _volume = 1.0;
};
} // namespace

bool CQtAudioBackend::hasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

CAudioChannelPtr CQtAudioBackend::play(const CSound &sound)
{
    // A null sound yields no channel, so callers have to check the result.
    if (sound.isNull())
        return nullptr;
    // Asked afresh for each sound, so a device plugged in or removed counts from the next sound
    // on.
    if (!hasAudioOutput()) {
        qint64 duration = sound.durationMs();
        // A negative duration means the length is unknown; a real 0 is kept.
        if (duration < 0)
            duration = sound.kind() == CSound::EFFECT ? UNKNOWN_EFFECT_MS : UNKNOWN_SONG_MS;
        return CAudioChannelPtr(new CSilentChannel(sound, duration));
    }
    if (sound.kind() == CSound::EFFECT)
        return CAudioChannelPtr(new CEffectChannel(sound));
    return CAudioChannelPtr(new CSongChannel(sound));
}

// While the receiver lives, done is called once, also on failure: a file that cannot be opened, is
// too big or does not look like MP3 delivers a default CSound. Several loads may finish in any
// order.
void CQtAudioBackend::load(const QString &path, QObject *receiver, LoadDone done)
{
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([path, guard, done = std::move(done)] {
        CSound sound;
        QFile file(path);
        // The size is checked before reading, so an oversized file is never pulled into memory.
        // Exactly 67108864 bytes still passes.
        if (file.open(QIODevice::ReadOnly) && file.size() <= MAX_SONG_BYTES) {
            const QByteArray data = file.readAll();
            if (CSound::looksLikeMp3(data))
                sound = CSound::fromFile(path, data);
        }
        // Deliver on the main thread, where the receiver lives and may be deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, sound] {
                // Tested on the main thread just before the call, so a receiver deleted during the
                // load is skipped.
                if (guard)
                    done(sound);
            },
            Qt::QueuedConnection);
    });
}
