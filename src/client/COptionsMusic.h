#pragma once

#include <QObject>

class CClientContext;
class CEngineEvent;
class CSound;
struct CClientSettings;

// Options and music: the options screen (card back, sound and music switches) and the
// background music with its song numbers, folder music and retries.
class COptionsMusic : public QObject
{
    Q_OBJECT
public:
    COptionsMusic(CClientContext &context, CClientSettings &settings, QObject *parent = nullptr);

    // Sets up the music manager of the build step: quiet volume, the switch, songs 1 to 9
    // in random order.
    void setUpMusic();

    void doGameScreenOptions();
    // OK on the options screen; goes back through the given step.
    void onPreference();
    void onSound();
    void onMusic();
    void onMusicManagerChangeEvent();
    void onEngineEvent(const CEngineEvent &event);

    // A screen's arrival: folder music on or off, and a new song on some screens.
    void setFolderMusic(const QString &screen);
    void changeSongFor(const QString &screen);
    void stopAtOnce();

    // Song n (1 to 9) is the built-in "RMusicBg_<n-1>"; any other number the first song.
    static CSound getSong(int songID);

    static constexpr double VOLUME = 0.3;
    static constexpr int SONGS = 9;
    static inline const char *const MUSIC_FOLDER = "music";

private:
    CClientContext &_ctx;
    CClientSettings &_settings;
    bool _listingPending = false;
};
