#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "app.hpp"
#include "error.hpp"
#include "util/fd.hpp"

namespace standin {

// Longest request line kept in memory; a longer one is answered with an error and the
// connection closed.
inline constexpr std::size_t max_line = 16 * 1024 * 1024;

using Clock = std::chrono::steady_clock;

// One client on a non-blocking socket: the bytes of its unanswered lines and of the reply
// not yet sent. A connection reads no further while a reply or a whole line waits, so a
// client that doesn't read costs at most one reply and one read of memory.
class Client {
 public:
  Client(util::Fd socket, Clock::time_point deadline);

  int fd() const { return m_socket.get(); }
  // The poll events to wait for: writable while a reply is unsent, else readable until
  // the client is done sending.
  short events() const;
  // A whole line waits for an answer and no reply is unsent.
  bool line_waiting() const;
  // Ends the connection once the reply so far is sent.
  bool finished() const;
  // Idle until then: no reply sent, no line answered.
  Clock::time_point deadline() const { return m_deadline; }
  // Bytes held of lines not yet answered.
  std::size_t buffered() const { return m_in.size(); }

  // Takes what the client sent; false when the connection is broken.
  bool receive();
  // Answers the waiting line.
  void answer(App& app, Clock::time_point deadline);
  // Reads and answers nothing more: the connection ends once the reply so far is sent.
  void stop_reading();
  // Drops what the client sent and answers it with `error`, then ends.
  void refuse(const Error& error);
  // Sends what the socket takes of the reply; false when the connection is broken.
  bool send(Clock::time_point deadline);

 private:
  void find_line();

  util::Fd m_socket;
  std::string m_in;
  std::size_t m_scanned = 0;  // m_in up to here holds no line feed
  std::size_t m_line_end = std::string::npos;
  std::string m_out;
  std::size_t m_sent = 0;
  bool m_done_reading = false;  // the client closed its side, or sent a line too long
  Clock::time_point m_deadline;
};

}  // namespace standin
