#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// One change an agent made, kept so that `revert` can take it back.
struct Change {
  enum class Kind { added, changed, deleted };
  Kind kind;
  std::string id;
  std::string before;   // the text before a change
  std::string updated;  // the bullet's updatedAt right after the change
};

// The writes of one agent session, in order.
struct WriteSession {
  std::string id;
  std::chrono::steady_clock::time_point last;
  std::vector<Change> changes;
  bool closed = false;  // takes no more writes: reverted as a whole, or kept from an earlier run
};

// Every session the notebook remembers. A session lasts while writes keep coming less than
// 10 minutes apart, and ends when it is reverted as a whole or the stand-in stops.
class Sessions {
 public:
  Sessions() = default;

  // Sessions kept in the notes file from an earlier run: `revert` still takes them back,
  // but none takes new writes, since the time of their last write is gone.
  explicit Sessions(std::vector<WriteSession> earlier);

  // The session a write made now belongs to (a new one when none is open).
  WriteSession& for_write();

  WriteSession* find(std::string_view id);
  WriteSession* latest();
  const std::vector<WriteSession>& all() const { return m_sessions; }

 private:
  std::vector<WriteSession> m_sessions;
};

}  // namespace standin
