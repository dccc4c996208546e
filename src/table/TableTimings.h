#pragma once

// The named durations of the screen framework and the table, in milliseconds.
namespace TableTimings {

// One half of a screen switch at any frame rate (opacity moves 4.8 per second).
constexpr int SCREEN_FADE_MS = 208;

// The table screen.
// A shuffle is shown this long before the creator's table asks for the deal or the next card.
constexpr int SHUFFLE_WAIT_MS = 5000;
// After the round's scores are closed, snapshots wait this long for the next round's answer.
constexpr int BUSY_CLEAR_MS = 1000;

} // namespace TableTimings
