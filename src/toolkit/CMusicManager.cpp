/*
 * Plays one song at a time and picks the next one. play() starts a given sound, or else loads the
 * next file of _songsURL, or else asks the owner for a song number; while a song sounds it only
 * notes the wish and starts the fade. Both ways a song can end, onSilentTimer() and
 * onSongComplete(), lead back to play() if one was requested and otherwise raise EVENT_COMPLETE.
 * Files and folder listings arrive later through callbacks, which are dropped when their ticket is
 * no longer the latest.
 */
#include "CMusicManager.h"

#include "CUtils.h"
#include "IAudioBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

// One default per thread, read only by the constructor: a change affects managers made afterwards
// on the same thread.
thread_local double CMusicManager::_volumeDef = 0.3;

CMusicManager::CMusicManager(QObject *parent)
    : QObject(parent)
    , _volume(_volumeDef)
{
    connect(&_silentTimer, &CTimer::timer, this, &CMusicManager::onSilentTimer);
}

CMusicManager::~CMusicManager() = default;

double CMusicManager::volumeDef()
{
    return _volumeDef;
}

void CMusicManager::setVolumeDef(double value)
{
    _volumeDef = std::clamp(value, 0.0, 1.0);
}

void CMusicManager::raise(int eventID)
{
    // Stored before the signal, because handlers read eventID(). A handler that calls back may
    // raise another event before this call returns.
    _eventID = eventID;
    emit changed();
}

void CMusicManager::setVolume(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (value == _volume)
        return;
    _volume = value;
    // A fading song keeps fading from its own level; the new volume applies from the next song.
    if (_song && !fading())
        _song->setVolume(_mute ? 0 : _volume);
}

void CMusicManager::setMute(bool value)
{
    if (value == _mute)
        return;
    _mute = value;
    // Muting silences the song without stopping it, also in the middle of a fade.
    if (_song)
        _song->setVolume(_mute ? 0 : _volume);
}

// Replaces whatever channel is held. False means the backend gave no channel; play() then falls
// back to the song numbers.
bool CMusicManager::startSound(const CSound &sound)
{
    dropSong();
    _song = IAudioBackend::instance()->play(sound);
    if (!_song)
        return false;
    _played = true;
    connect(_song.get(), &CAudioChannel::soundComplete, this, &CMusicManager::onSongComplete);
    _song->setVolume(_mute ? 0 : _volume);
    return true;
}

void CMusicManager::dropSong()
{
    // The deleter unhooks the end notice and stops the channel.
    _song.reset();
    _played = false;
}

void CMusicManager::play(const CSound &sound)
{
    // Both are tested because a song that ended by itself leaves _song set with _played false; the
    // next one then starts without a fade.
    if (_song && _played) {
        // The current song fades out first; its end runs play() again.
        if (!sound.isNull())
            _promiceSong = sound;
        _requestDoPlay = true;
        // A second play() during a fade only replaces the waiting sound; the fade goes on
        // undisturbed.
        if (!_silentTimer.running())
            _silentTimer.start();
        return;
    }
    if (!sound.isNull())
        _promiceSong = sound;

    bool started = false;
    if (!_promiceSong.isNull()) {
        const CSound pending = _promiceSong;
        // Outdates a file still loading, which would otherwise replace this sound on arrival.
        ++_loadTicket;
        started = startSound(pending);
        _promiceSong = CSound();
        _requestDoPlay = false;
    } else if (_enabledURL && _songsURLIndex >= _songsURL.size()) {
        // Rewound before the notice, so an owner who fills the list and calls play() inside the
        // handler gets its first file.
        _songsURLIndex = 0;
        raise(EVENT_REQUEST_URLS);
    } else if (_enabledURL) {
        const QString path = _songsURL.at(_songsURLIndex++);
        const quint64 ticket = ++_loadTicket;
        IAudioBackend::instance()->load(
            path, this, [this, ticket](const CSound &loaded) { onFileLoaded(loaded, ticket); });
        // The load counts as a start, so no song number is requested as well; a failure is
        // reported by onFileLoaded().
        started = true;
    }

    if (!started && !_songs.isEmpty()) {
        // Wraps around, also when the owner has shortened the list: songs 7 and 9 are requested as
        // 7, 9, 7.
        if (_songsIndex >= _songs.size())
            _songsIndex = 0;
        _songID = _songs.at(_songsIndex++);
        raise(EVENT_REQUEST_SONG);
    }
}

void CMusicManager::stop(bool immediately)
{
    // A file still loading must not start after a stop.
    ++_loadTicket;
    if (!_song)
        return;
    // A fading stop ends in onSilentTimer() with EVENT_COMPLETE; an immediate one raises nothing.
    if (_played && !immediately) {
        if (!_silentTimer.running())
            _silentTimer.start();
    } else {
        _silentTimer.stop();
        dropSong();
    }
    _requestDoPlay = false;
}

void CMusicManager::onSilentTimer()
{
    if (!_song) {
        _silentTimer.stop();
        return;
    }
    // Each tick lowers the channel's own level by 0.01, so a song at 0.3 fades in about 30 ticks.
    // A muted one is at 0 and ends at the first tick.
    const double level = _song->volume() - FADE_STEP;
    if (level >= 0) {
        _song->setVolume(_mute ? 0 : level);
        return;
    }
    // Timer and channel are cleared before going on, so that play(), called here or by a handler,
    // starts at once instead of fading again.
    _silentTimer.stop();
    dropSong();
    if (_requestDoPlay)
        play();
    else
        raise(EVENT_COMPLETE);
}

void CMusicManager::onSongComplete()
{
    if (_song)
        _song->disconnect(this);
    _played = false;
    // The song is gone: a fade still running would otherwise go on with the next song.
    _silentTimer.stop();
    if (_requestDoPlay)
        play();
    else
        raise(EVENT_COMPLETE);
}

void CMusicManager::onFileLoaded(const CSound &sound, quint64 ticket)
{
    if (ticket != _loadTicket)
        return;
    if (sound.isNull()) {
        _played = false;
        _requestDoPlay = false;
        raise(EVENT_ERROR);
        return;
    }
    // Without a channel the manager stays silent and raises nothing.
    startSound(sound);
}

void CMusicManager::doLoadFromDirectory(const QString &folder)
{
    const QString base
        = _applicationDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : _applicationDirectory;
    // A relative folder is resolved against base, an absolute one is used as it is. An empty name
    // counts as an error and leaves the present list alone.
    const QString path = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(base).absoluteFilePath(folder));
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        raise(EVENT_ERROR_MUSICLIST_LOADING);
        return;
    }
    _folder = folder;
    // Emptied at once, so the old folder's files are not played while the new listing is under
    // way.
    _songsURL = QStringList();
    const quint64 ticket = ++_listTicket;
    QPointer<CMusicManager> guard(this);
    // The worker uses only copied values and merely carries guard along, so the manager may be
    // destroyed meanwhile.
    QThreadPool::globalInstance()->start([guard, path, ticket] {
        const QDir dir(path);
        const bool ok = dir.exists();
        QStringList paths;
        // Only the folder itself: subfolders are not searched.
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            // The suffix is what follows the last dot, in either case: "a.b.MP3" is taken.
            if (entry.exists() && entry.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
                paths.append(QDir::toNativeSeparators(entry.absoluteFilePath()));
        }
        // Brings the result to the application object's thread, where guard is tested; the manager
        // must live on that thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, paths, ok, ticket] {
                if (guard)
                    guard->onListing(paths, ok, ticket);
            },
            Qt::QueuedConnection);
    });
}

void CMusicManager::onListing(const QStringList &paths, bool ok, quint64 ticket)
{
    // A later listing replaces this one.
    if (ticket != _listTicket)
        return;
    if (!ok) {
        raise(EVENT_ERROR_MUSICLIST_LOADING);
        return;
    }
    // Entries the owner added while the listing ran are kept and shuffled in with the files.
    _songsURL.append(paths);
    CUtils::shuffle(_songsURL);
    _songsURLIndex = 0;
    raise(EVENT_MUSICLIST_LOADED);
}

void CMusicManager::randomSongs()
{
    // _songsIndex keeps its place, so the next request goes on from there in the new order.
    if (_songs.size() >= 2)
        CUtils::shuffle(_songs);
}
