#pragma once

#include <chrono>
#include <cstddef>

#include "app.hpp"
#include "fd.hpp"

namespace standin {

// Longest request line kept in memory; a longer one is answered with an error and the
// connection closed.
inline constexpr std::size_t max_line = 16 * 1024 * 1024;

// Answers request lines on one connection until the client closes it, stays silent for
// `idle` while a line is awaited or unread, access goes off, or the server is told to end.
void serve(Fd client, App& app, std::chrono::seconds idle);

}  // namespace standin
