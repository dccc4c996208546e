#pragma once

#include "CAudioChannel.h"
#include "CTimer.h"
#include "ToolkitTimings.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

// Background music: one song at a time with a short fade-out before the next. Songs are
// numbers that the owner turns into sounds on request, or mp3 files of a folder of the
// application directory. Every request and outcome is reported through eventID and one
// changed() notice, raised synchronously; the owner answers by calling back, also from
// inside its handler.
class CMusicManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_ERROR = 1;
    static constexpr int EVENT_COMPLETE = 2;
    static constexpr int EVENT_REQUEST_SONG = 3;
    static constexpr int EVENT_REQUEST_URLS = 4;
    static constexpr int EVENT_ERROR_MUSICLIST_LOADING = 5;
    static constexpr int EVENT_MUSICLIST_LOADED = 6;

    static constexpr int SILENT_INTERVAL = ToolkitTimings::MUSIC_SILENT_INTERVAL_MS;
    static constexpr double FADE_STEP = 0.01;

    explicit CMusicManager(QObject *parent = nullptr);
    ~CMusicManager() override;

    static double volumeDef();
    static void setVolumeDef(double value);

    int eventID() const { return _eventID; }
    double volume() const { return _volume; }
    void setVolume(double value);
    bool mute() const { return _mute; }
    void setMute(bool value);
    // The lists themselves: the owner fills and reorders them.
    QList<int> &songs() { return _songs; }
    QStringList &songsURL() { return _songsURL; }
    bool enabledURL() const { return _enabledURL; }
    void setEnabledURL(bool value) { _enabledURL = value; }
    bool played() const { return _played; }
    int songID() const { return _songID; }
    bool fading() const { return _silentTimer.running(); }
    const QString &folder() const { return _folder; }

    void play(const CSound &sound = CSound());
    void stop(bool immediately = false);
    void doLoadFromDirectory(const QString &folder);
    void randomSongs();

    // The directory that folder names are resolved against: the application's own.
    void setApplicationDirectory(const QString &path) { _applicationDirectory = path; }

    // The current song's level, for tests; -1 without a channel.
    double channelVolume() const { return _song ? _song->volume() : -1; }

    QVariant tag;
    QVariant id = 0;

signals:
    void changed();

private:
    void raise(int eventID);
    bool startSound(const CSound &sound);
    void dropSong();
    void onSilentTimer();
    void onSongComplete();
    void onFileLoaded(const CSound &sound, quint64 ticket);
    void onListing(const QStringList &paths, bool ok, quint64 ticket);

    static thread_local double _volumeDef;

    QList<int> _songs;
    int _songsIndex = 0;
    QStringList _songsURL;
    int _songsURLIndex = 0;
    CAudioChannelPtr _song;
    bool _played = false;
    double _volume;
    bool _mute = false;
    CSound _promiceSong;
    bool _requestDoPlay = false;
    CTimer _silentTimer{ SILENT_INTERVAL };
    bool _enabledURL = false;
    int _songID = 0;
    int _eventID = EVENT_NONE;
    QString _folder;

    QString _applicationDirectory;
    // A file load or listing answers only while its ticket is the latest: a later play,
    // stop or listing makes earlier ones stale, so at most one song plays at a time.
    quint64 _loadTicket = 0;
    quint64 _listTicket = 0;
};
