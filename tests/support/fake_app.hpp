#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/posix.hpp"

namespace support {

// Stand-in for the app, for tests only. Deliberately simple: it accepts one connection, plays a
// fixed script on it, keeps every request line it read, and closes the connection when the
// script ends. So an empty script is an app that hangs up right after accepting.
class FakeApp {
 public:
  struct Step {
    enum class Kind { read, send, pause, stall, flood };
    Kind kind;
    std::string bytes;                     // send: written in one write, exactly; flood: repeated
    std::chrono::milliseconds duration{};  // pause
  };

  // Reads one request line (to its line feed, or to the end of the stream) and keeps it.
  static Step read();
  // Writes `bytes` exactly as given: several replies, no line feed, CRLF, invalid UTF-8, ...
  static Step send(std::string bytes);
  static Step pause(std::chrono::milliseconds duration);
  // Stays silent, connection open, until the fake app is destroyed.
  static Step stall();
  // Writes `bytes` again and again until the client stops taking them.
  static Step flood(std::string bytes);

  // A reply line: {"id":<id>,"jsonrpc":"2.0","result":<result>} and a line feed.
  static std::string reply(std::uint64_t id, std::string_view result);
  // An error reply line: {"error":<error>,"id":<id>,"jsonrpc":"2.0"} and a line feed.
  static std::string error_reply(std::uint64_t id, std::string_view error);
  // Reads the greeting and answers it as a current app does.
  static std::vector<Step> greeting();
  // The greeting, then reads the command's request and answers it with `result`.
  static std::vector<Step> answering(std::string_view result);

  // Bound and listening at `socket` when this returns; serves on a thread of its own.
  FakeApp(std::filesystem::path socket, std::vector<Step> script);
  // Ends a stall or a wait for a connection, joins the thread, removes the socket file.
  ~FakeApp();
  FakeApp(const FakeApp&) = delete;
  FakeApp& operator=(const FakeApp&) = delete;

  // Each request line read so far, without its line feed.
  std::vector<std::string> lines_read() const;
  // Whether a client connected.
  bool accepted() const;
  // Waits until the script has played to its end and the connection is closed.
  void wait_closed();

 private:
  void serve();
  void play(int connection);
  // Waits until `fd` is readable (or has hung up); false when the fake app is stopping.
  bool wait_readable(int fd) const;
  // Waits up to `timeout_ms` (-1: no limit); true when the fake app is stopping.
  bool stopping(int timeout_ms) const;
  void read_line(int connection);

  std::filesystem::path m_socket;
  std::vector<Step> m_script;
  std::string m_pending;  // read past the last line, used by the serving thread only
  int m_listener = -1;
  OwnedPipe m_wake;  // written by the destructor to end any wait
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
  bool m_accepted = false;
  std::thread m_thread;
};

}  // namespace support
