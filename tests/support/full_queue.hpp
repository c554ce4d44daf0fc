#pragma once

#include <gtest/gtest.h>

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

// A fixture on `Base` (a FakeAppTest, whose app never serves here) with a full queue on its
// socket path. Only Linux makes a client wait on one, so elsewhere its tests are skipped.
template <class Base>
class FullQueueOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
#ifndef __linux__
    GTEST_SKIP() << "only Linux makes a client wait for a full queue; macOS refuses it at once";
#endif
    ASSERT_TRUE(m_queue.filled());
  }

  FullQueue m_queue{this->m_socket};
};

}  // namespace support
