#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace standin_test {

// A bare client of the socket: sends exact bytes, reads reply lines.
class RawClient {
 public:
  explicit RawClient(const std::filesystem::path& socket);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // False once the server has closed its end (a broken pipe or reset).
  bool send(const std::string& bytes);

  // Sends `line` again and again, reading nothing, until the socket takes no more at once: the
  // stand-in has stopped reading, its replies to this client piled up. The last copy may be
  // sent in part. False when the connection broke first.
  bool flood(const std::string& line);

  // The next reply line without its line feed; nothing when the server closed the
  // connection or stayed silent for `wait`.
  std::optional<std::string> line(std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

  // One request with this id, method and params; the parsed reply.
  nlohmann::json call(const std::string& method,
                      const nlohmann::json& params = nlohmann::json::object(), int id = 1);

  // True when the server closes the connection within `wait` without sending anything.
  bool closed_by_server(std::chrono::milliseconds wait);

  void close();

 private:
  int m_fd = -1;
  std::string m_buffer;
};

}  // namespace standin_test
