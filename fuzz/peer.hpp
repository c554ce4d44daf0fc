#pragma once

// A peer that plays the app for the session fuzz targets: a socket listening in a temporary
// folder, served in the fuzzing process without threads. The session's connection waits in the
// listen queue, the peer accepts it, writes all its bytes and shuts down its sending side before
// the session reads. So every read finds its bytes or the end of the stream, the time-out is
// never reached, and each input plays the same way each time.

#include <string>
#include <string_view>

#include "util/fd.hpp"

namespace fuzz {

// The listening peer; made once per process and removed at its end. Making it ignores SIGPIPE
// for the process, as the program does.
class Peer {
 public:
  Peer();
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  const std::string& path() const { return m_path; }

  // Accepts the waiting connection and sends `bytes` on it, as many as the socket takes without
  // waiting, then the end of the stream. What the session writes is left unread.
  util::Fd answer(std::string_view bytes) const;

  // The lowest free descriptor: the same after a run as before it, unless the run leaked one.
  int lowest_free_descriptor() const;

 private:
  std::string m_folder;
  std::string m_path;
  util::Fd m_listener;
};

}  // namespace fuzz
