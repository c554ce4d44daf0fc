#pragma once

#include <expected>
#include <string>

namespace standin {

// Catches SIGINT, SIGTERM and SIGUSR1 and ignores SIGPIPE. Each caught signal also writes a
// byte to a pipe whose read end the server polls, so a signal that comes just before poll
// still wakes it. Fails with a message for a person.
[[nodiscard]] std::expected<void, std::string> install_signals();

// The read end of that pipe, non-blocking; drain_signals() empties it.
int signal_fd();
void drain_signals();

// SIGINT or SIGTERM came: the server should end.
bool quit_requested();

// SIGUSR1 (the user's Stop) came since the last call.
bool take_stop_request();

}  // namespace standin
