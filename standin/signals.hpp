#pragma once

#include <chrono>

namespace standin {

// Blocks SIGINT, SIGTERM and SIGUSR1 except while waiting in wait_for, so a signal never
// slips in between checking the flags and going to sleep. Ignores SIGPIPE.
void install_signals();

enum class Wait { ready, timed_out, interrupted };

// Waits until `fd` has one of `events` (poll flags), the deadline passes, or a signal comes.
Wait wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline);

// SIGINT or SIGTERM came: the server should end.
bool quit_requested();

// SIGUSR1 (the user's Stop) came since the last call.
bool take_stop_request();

}  // namespace standin
