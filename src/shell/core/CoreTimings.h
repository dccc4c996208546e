#pragma once

// The named durations of the shell's core, in milliseconds.
namespace CoreTimings {

// The hub's wait for a worker's answer to its greeting is counted in these ticks.
constexpr int HUB_WATCHDOG_INTERVAL_MS = 1000;
// How long the hub waits for its worker thread to end when it is destroyed.
constexpr int HUB_WORKER_JOIN_MS = 5000;
// On virtual time: how long, in real time, the hub waits for a starting worker to listen.
constexpr int HUB_WORKER_LISTEN_WAIT_MS = 10000;

} // namespace CoreTimings
