#pragma once

#include <string>

namespace support {

// A socket at `path` that listens but never accepts, its queue of connections already full, as
// an app whose accept loop is stuck. Linux makes the next client wait; macOS refuses it.
class FullQueue {
 public:
  explicit FullQueue(const std::string& path);
  ~FullQueue();
  FullQueue(const FullQueue&) = delete;
  FullQueue& operator=(const FullQueue&) = delete;

  // Whether the queue could be filled.
  bool filled() const { return m_filled; }

 private:
  int m_listener = -1;
  int m_queued = -1;
  bool m_filled = false;
};

}  // namespace support
