/*
 * Holds the list that decides which status codes count as ad events: AdMob::eventFor() drops a
 * code it does not find here.
 */
#include "AdEvent.h"

const QStringList &AdEvent::types()
{
    // The position carries meaning: code n stands at index n - 1, so INIT_OK is at 0 and
    // SET_VOLUME_FAIL at 24, and an insertion in the middle would shift the later codes. Being
    // local, the list is built on the first call, not during static initialization, when the
    // constants might not exist yet.
    static const QStringList list = {INIT_OK,
                                     INIT_FAIL,
                                     BANNER_SHOW_OK,
                                     BANNER_SHOW_FAIL,
                                     BANNER_LEFT_APP,
                                     BANNER_OPENED,
                                     BANNER_CLOSED,
                                     INTERSTITIAL_LEFT_APP,
                                     INTERSTITIAL_LOADED_OK,
                                     INTERSTITIAL_LOAD_FAIL,
                                     INTERSTITIAL_OPENED,
                                     INTERSTITIAL_CLOSED,
                                     INTERSTITIAL_INIT_FAIL,
                                     INTERSTITIAL_INIT_OK,
                                     REWARDEDVIDEO_REWARDED,
                                     REWARDEDVIDEO_LOADED_OK,
                                     REWARDEDVIDEO_LOAD_FAIL,
                                     REWARDEDVIDEO_OPENED,
                                     REWARDEDVIDEO_CLOSED,
                                     REWARDEDVIDEO_LEFT_APP,
                                     REWARDEDVIDEO_STARTED,
                                     REWARDEDVIDEO_COMPLETED,
                                     REWARDEDVIDEO_INIT_FAIL,
                                     REWARDEDVIDEO_INIT_OK,
                                     SET_VOLUME_FAIL};
    return list;
}
