#pragma once

// The named durations of the toolkit, in milliseconds.
namespace ToolkitTimings {

// A pressed button or check box shows its pressed face this long before it reports.
constexpr int CLICK_DURATION_MS = 100;
// The text cursor of an input field blinks at this interval.
constexpr int CURSOR_BLINK_INTERVAL_MS = 500;
// The frames-per-second meter counts frames over windows of this length.
constexpr int FPS_WINDOW_MS = 500;
// A sound channel steps its volume fades at this interval, within these bounds.
constexpr int SOUND_SILENT_INTERVAL_MS = 25;
constexpr int SOUND_FADING_TIME_MIN_MS = 25;
constexpr int SOUND_FADING_TIME_MAX_MS = 5000;
// The music manager steps its fades at this interval.
constexpr int MUSIC_SILENT_INTERVAL_MS = 50;

} // namespace ToolkitTimings
