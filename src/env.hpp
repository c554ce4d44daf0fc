#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace driver {

// What the process was started with. Built once by main; everything else only reads it.
struct Env {
  std::optional<std::string> data_dir;  // $HOME/Library/Application Support, when HOME is UTF-8
  std::optional<std::string> home;      // $HOME as bytes
  std::optional<std::string> socket;    // $OLVEK_SOCKET, when set, non-empty and UTF-8
  std::chrono::seconds timeout{12};     // for each single read or write of a request
  // For the whole of one request, from connecting to its reply: an app that trickles its answer
  // cannot hold a command for ever.
  std::chrono::milliseconds deadline = std::chrono::seconds(60);
  bool stdout_is_terminal = false;
  bool stdin_is_terminal = false;
};

// `home` and `socket` are the raw variables (null when unset).
Env make_env(const char* home, const char* socket, bool stdout_is_terminal, bool stdin_is_terminal);

}  // namespace driver
