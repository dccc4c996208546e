#pragma once

// The named durations of the screen framework and the table, in milliseconds.
namespace TableTimings {

// One half of a screen switch at any frame rate (opacity moves 4.8 per second).
constexpr int SCREEN_FADE_MS = 208;

} // namespace TableTimings
