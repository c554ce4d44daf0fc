#pragma once

namespace standin {

// Sets O_NONBLOCK and FD_CLOEXEC on `fd`, with fcntl as every system allows; false with
// errno set when either fails.
bool set_nonblocking_cloexec(int fd);

}  // namespace standin
