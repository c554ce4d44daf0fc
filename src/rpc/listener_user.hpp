#pragma once

#include <sys/types.h>

#include <expected>

#include "util/fd.hpp"

namespace rpc {

// The effective user id of the process that listens at the other end of the connected
// `socket`, as the system recorded it; the error number on failure.
std::expected<uid_t, int> listener_uid(const util::Fd& socket);

// Whether a listener run by `listener` may be taken for the app by a process whose effective
// user id is `ours`: only when it is the same user, or root, who can read that user's notes
// anyway. So even root does not hand a request to a listener of some other user.
bool trusted_listener(uid_t listener, uid_t ours);

}  // namespace rpc
