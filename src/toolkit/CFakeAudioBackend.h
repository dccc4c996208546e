#pragma once

#include "IAudioBackend.h"

#include <QList>
#include <QPointer>

// A channel of the fake backend: it plays nothing, remembers its volume and ends when
// the test calls finish().
class CFakeAudioChannel : public CAudioChannel
{
    Q_OBJECT
public:
    using CAudioChannel::CAudioChannel;

    double volume() const override { return _volume; }
    void setVolume(double volume) override { _volume = volume; }
    void stop() override { _stopped = true; }

    bool stopped() const { return _stopped; }
    bool finished() const { return _finished; }
    // The sound has played to its end: raises the end notice unless stopped.
    void finish();

private:
    double _volume = 1.0;
    bool _stopped = false;
    bool _finished = false;
};

// Audio backend for tests: installs itself on construction and uninstalls on destruction.
class CFakeAudioBackend : public IAudioBackend
{
public:
    CFakeAudioBackend();
    ~CFakeAudioBackend() override;

    CAudioChannelPtr play(const CSound &sound) override;
    void load(const QString &path, QObject *receiver, LoadDone done) override;

    // False: play() gives no channel, as when the platform has none free.
    bool channelsAvailable = true;

    // Every channel given out, oldest first (null once deleted).
    QList<QPointer<CFakeAudioChannel>> channels;
    CFakeAudioChannel *lastChannel() const { return channels.isEmpty() ? nullptr : channels.last().data(); }
    // Channels given out and neither stopped nor finished.
    int playingCount() const;

    // Loads asked for and not finished, oldest first.
    QStringList pendingLoads() const;
    // Finishes the oldest pending load of that path; false when there is none.
    bool finishLoad(const QString &path, bool ok, const QByteArray &data = QByteArray("mp3"));

private:
    struct Load
    {
        QString path;
        QPointer<QObject> receiver;
        LoadDone done;
    };
    QList<Load> _loads;
};
