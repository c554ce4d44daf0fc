#pragma once

#include <chrono>

#include "app.hpp"
#include "listener.hpp"

namespace standin {

// How long accepting pauses when the system has no descriptor to give (EMFILE, ENFILE):
// the waiting connection stays queued, and retrying at once would only spin.
inline constexpr std::chrono::milliseconds accept_pause{100};

// Serves every client at once from one poll loop until SIGINT or SIGTERM: the listener,
// the signal pipe and each connection. A client that is silent, stops mid-line or doesn't
// read holds up no one; it is dropped after `idle` without progress.
void serve(const Listener& listener, App& app, std::chrono::seconds idle);

}  // namespace standin
