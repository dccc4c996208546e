#pragma once

// Named durations of the screens and dialogs, in milliseconds.
namespace ScreenTimings {

// ---- account screens ----------------------------------------------------------------
// A camera that has not taken its picture by then counts as failed, and the file dialog
// is offered instead.
constexpr int CAMERA_CAPTURE_TIMEOUT_MS = 15000;

} // namespace ScreenTimings
