#pragma once

// The named durations of the transport, in milliseconds.
namespace TransportTimings {

// A request queue sends its first waiting request again after this long without a reply.
constexpr int RESEND_INTERVAL_MS = 10000;
// A web request that has not been answered by then fails.
constexpr int WEB_REQUEST_TIMEOUT_MS = 30000;
// A LAN client's connection attempt fails after this long.
constexpr int LAN_CONNECT_TIMEOUT_MS = 8000;
// Both ends of a LAN connection close it when an object stays unfinished this long.
constexpr int LAN_PARTIAL_OBJECT_TIMEOUT_MS = 30000;
// A LAN host's connection that has sent no whole object for this long counts as quiet,
// and gives way to a newcomer when the host is full.
constexpr int LAN_QUIET_TIMEOUT_MS = 60000;
// A LAN host closes a connection that has sent nothing for this long.
constexpr int LAN_IDLE_TIMEOUT_MS = 10 * 60 * 1000;

} // namespace TransportTimings
