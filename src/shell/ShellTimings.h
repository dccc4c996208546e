#pragma once

// The named durations of the shell, in milliseconds.
namespace ShellTimings {

// Start-up of the main object: the check of its start conditions, the wait before the
// engines are made, and the ends of a failed start.
constexpr int INIT_TIMER_INTERVAL_MS = 500;
constexpr int CREATE_DELAY_MS = 1000;
constexpr int EXIT_DELAY_RESOURCES_MS = 1000;
constexpr int EXIT_DELAY_FATAL_MS = 5000;

// One more dot of the splash screen's "Loading...".
constexpr int SPLASH_DOTS_INTERVAL_MS = 200;

// A picture that failed to load is tried again after this wait.
constexpr int IMAGE_RETRY_DELAY_MS = 5000;

} // namespace ShellTimings
