/*
 * Runs the options screen's choices and drives the background music. The sound and music switches
 * act at the press, while the card back is taken over only on OK. The music manager reports
 * through its change event, and the handler answers with a song, a folder listing or a delayed
 * retry. Screen arrivals reach the same manager through setFolderMusic and changeSongFor.
 */
#include "COptionsMusic.h"

#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientSettings.h"
#include "CCookie.h"
#include "CEngineEvent.h"
#include "CMain.h"
#include "CMusicManager.h"
#include "CScreenNames.h"
#include "CSound.h"
#include "CTimer.h"
#include "CUtils.h"
#include "ClientTimings.h"

#include "CGamePlayingCardView.h"

COptionsMusic::COptionsMusic(CClientContext &context, CClientSettings &settings, QObject *parent)
    : QObject(parent)
    , _ctx(context)
    , _settings(settings)
{
}

void COptionsMusic::setUpMusic()
{
    CMusicManager *music = _ctx.music;
    music->setVolume(VOLUME);
    music->setMute(CMain::musicMute());
    music->setEnabledURL(false);
    // Cleared first, so a second set-up does not list a song twice. The numbers 1 to 9 are the
    // ones getSong accepts.
    music->songs().clear();
    for (int n = 1; n <= SONGS; ++n)
        music->songs().append(n);
    CUtils::shuffle(music->songs());
}

void COptionsMusic::doGameScreenOptions()
{
    _ctx.display->setPreference(_settings.backsideIndex, CMain::soundMute(), CMain::musicMute());
    _ctx.changeScreen(CScreenNames::GAME_SCREEN_PREFERENCE);
}

void COptionsMusic::onPreference()
{
    _settings.backsideIndex = _ctx.display->preferenceBacksideIndex();
    // The new index must be in the card view before updateTableCards runs at the end.
    CGamePlayingCardView::setBacksideIndex(_settings.backsideIndex);
    CCookie::cookie().setValue(CCookie::KEY_SHIRT, _settings.backsideIndex);
    CCookie::cookie().flush();
    _ctx.display->updateTableCards();
}

void COptionsMusic::onSound()
{
    // The box still shows the state before the press.
    CMain::setSoundMute(!_ctx.display->preferenceSoundMute());
    _ctx.display->setPreferenceSoundMute(CMain::soundMute());
}

void COptionsMusic::onMusic()
{
    // The manager is not touched here: it follows the MUSIC_MUTE notice in onEngineEvent.
    CMain::setMusicMute(!_ctx.display->preferenceMusicMute());
    _ctx.display->setPreferenceMusicMute(CMain::musicMute());
}

void COptionsMusic::onEngineEvent(const CEngineEvent &event)
{
    // Sounds test the switch each time they play; only the music follows a notice.
    if (event.type() == CEngineEvent::MUSIC_MUTE)
        _ctx.music->setMute(event.data.value(QStringLiteral("musicMute")).toBool());
}

CSound COptionsMusic::getSong(int songID)
{
    // Song 1 gives index 0 and song 9 index 8; 0 or 12 falls back to index 0.
    const int index = songID >= 1 && songID <= SONGS ? songID - 1 : 0;
    return CSound::song(QStringLiteral("RMusicBg_%1").arg(index));
}

void COptionsMusic::onMusicManagerChangeEvent()
{
    CMusicManager *music = _ctx.music;
    switch (music->eventID()) {
    case CMusicManager::EVENT_REQUEST_SONG:
        music->play(getSong(music->songID()));
        break;
    case CMusicManager::EVENT_COMPLETE:
        music->play();
        break;
    case CMusicManager::EVENT_REQUEST_URLS:
        music->doLoadFromDirectory(QLatin1String(MUSIC_FOLDER));
        break;
    case CMusicManager::EVENT_MUSICLIST_LOADED:
        if (!music->played())
            music->play();
        break;
    case CMusicManager::EVENT_ERROR_MUSICLIST_LOADING:
        // One later listing at a time.
        if (_listingPending)
            break;
        // Set until the retry fires, so repeated listing errors in the meantime add no further
        // timers.
        _listingPending = true;
        CTimer::singleShot(ClientTimings::MUSIC_RETRY_MS, this, [this] {
            _listingPending = false;
            _ctx.music->doLoadFromDirectory(QLatin1String(MUSIC_FOLDER));
        });
        break;
    case CMusicManager::EVENT_ERROR:
        CTimer::singleShot(ClientTimings::MUSIC_RETRY_MS, this, [this] { _ctx.music->play(); });
        break;
    default:
        break;
    }
}

void COptionsMusic::setFolderMusic(const QString &screen)
{
    _ctx.music->setEnabledURL(!CScreenNames::builtInMusicScreens().contains(screen));
}

void COptionsMusic::changeSongFor(const QString &screen)
{
    if (CScreenNames::quietScreens().contains(screen))
        return;
    CMusicManager *music = _ctx.music;
    // The tag holds the last screen that changed the song. Quiet screens return before it is set,
    // so going from the main menu to the network screen and back leaves the song playing.
    if (music->tag.toString() == screen)
        return;
    music->tag = screen;
    music->play();
}

void COptionsMusic::stopAtOnce()
{
    _ctx.music->stop(true);
}
