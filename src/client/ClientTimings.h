#pragma once

// Named durations of the client engine, in milliseconds.
namespace ClientTimings {

// Poll periods: the table snapshot, the join list, the created game and the chat every
// second, the rating every five seconds, the sign-in check and balance every ten.
inline constexpr int POLL_GAME_SNAPSHOT_MS = 1000;
inline constexpr int POLL_INVITING_GAMES_MS = 1000;
inline constexpr int POLL_CREATED_GAME_MS = 1000;
inline constexpr int POLL_RATING_MS = 5000;
inline constexpr int POLL_CHAT_MS = 1000;
inline constexpr int POLL_BALANCE_MS = 10000;

// A poll gate that no reply has reopened for this many times the longer of its period
// and STALE_GATE_FLOOR_MS opens again: polls are idempotent, and a lost reply must not
// silence a poll for good.
inline constexpr int STALE_GATE_PERIODS = 3;
inline constexpr int STALE_GATE_FLOOR_MS = 10000;

// The way out: the program ends this long after the exit sequence, or after a shown
// interstitial has closed.
inline constexpr int EXIT_DELAY_MS = 1000;
inline constexpr int EXIT_DELAY_AFTER_AD_MS = 500;

// Music: a failed song or folder listing is tried again after this long.
inline constexpr int MUSIC_RETRY_MS = 10000;
// Ads: a failed load is tried again after this long.
inline constexpr int ADS_RETRY_MS = 60000;

} // namespace ClientTimings
