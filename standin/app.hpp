#pragma once

#include <expected>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "error.hpp"
#include "notebook.hpp"

namespace standin {

inline constexpr int protocol_version = 1;
inline constexpr std::string_view app_version = "0.1.0-standin";

struct Settings {
  std::optional<std::filesystem::path> save_to;  // with --save: the notes file
  bool index_missing = false;                    // --no-index: search can't run
};

// The app's state and its answer to each method. Writes are made on a copy of the
// notebook that replaces it only once saved, so a failed save changes nothing.
class App {
 public:
  App(Notebook notebook, Settings settings);

  // The result of one method call, with `today` and `tz`. Fails with the method's errors,
  // method not found, stopped_by_user once the user has pressed Stop, invalid params for a
  // write that would nest the notes deeper than loading accepts, or internal when the notes
  // can't be saved.
  [[nodiscard]] std::expected<nlohmann::json, Error> call(std::string_view method,
                                                          const nlohmann::json& params);

  // The user pressed Stop: the next write is refused, and then access goes off.
  void stop_agent();

  // False once access is off: the server then answers no one.
  bool access_on() const { return m_access_on; }

 private:
  std::expected<nlohmann::json, Error> answer(std::string_view method,
                                              const nlohmann::json& params);
  [[nodiscard]] std::expected<nlohmann::json, Error> write(std::string_view method,
                                                           const nlohmann::json& params);
  std::expected<nlohmann::json, Error> status() const;
  [[nodiscard]] std::expected<void, Error> commit(Notebook changed);

  Notebook m_notebook;
  Settings m_settings;
  bool m_stop_pending = false;
  bool m_access_on = true;
};

}  // namespace standin
