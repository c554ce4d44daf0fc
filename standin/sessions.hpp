#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "writes.hpp"

namespace standin {

// The writes of one agent session, in order.
struct WriteSession {
  std::string id;
  std::chrono::steady_clock::time_point last;
  std::vector<Change> changes;
  bool closed = false;  // reverted as a whole; later writes start a new session
};

// Every session since the stand-in started. A session lasts while writes keep coming
// less than 10 minutes apart, and ends when it is reverted as a whole.
class Sessions {
 public:
  // The session a write made now belongs to (a new one when none is open).
  WriteSession& for_write();

  WriteSession* find(std::string_view id);
  WriteSession* latest();

 private:
  std::vector<WriteSession> m_sessions;
};

}  // namespace standin
