#pragma once

#include <chrono>
#include <cstddef>

#include "app.hpp"
#include "client.hpp"
#include "listener.hpp"

namespace standin {

// How long accepting pauses when the system has no descriptor to give (EMFILE, ENFILE):
// the waiting connection stays queued, and retrying at once would only spin.
inline constexpr std::chrono::milliseconds accept_pause{100};

// What all clients together may hold of lines not yet answered: four of the longest lines, so
// a few agents sending long texts at once still get through, while clients that never end
// their lines hold no more than this between them (and the room their buffers grow by).
inline constexpr std::size_t default_buffer_budget = 4 * max_line;

// Serves every client at once from one poll loop until SIGINT or SIGTERM: the listener,
// the signal pipe and each connection. A client that is silent, stops mid-line or doesn't
// read holds up no one; it is dropped after `idle` without progress. Beyond `budget`, the
// client holding the most unanswered bytes is refused, then the next, until within it.
void serve(const Listener& listener, App& app, std::chrono::seconds idle, std::size_t budget);

}  // namespace standin
