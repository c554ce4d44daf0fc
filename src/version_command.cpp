#include "version_command.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "json_text.hpp"
#include "resolve_socket.hpp"
#include "rpc/session.hpp"
#include "text/visible.hpp"

namespace driver {
namespace {

// The project version, from the build.
constexpr std::string_view tool_version = OLVEK_VERSION;

// Short, so that a version query never keeps a caller waiting on a stuck app.
constexpr std::chrono::seconds app_timeout{2};

// What the app says of itself, or nothing on any failure at all: the version query never fails.
std::optional<rpc::Hello> ask_app(const args::GlobalFlags& flags, const Env& env) {
  const auto path = resolve_socket(flags, env);
  if (!path) return std::nullopt;
  // The whole exchange is bounded, not only each read: an app that trickles its greeting cannot
  // hold the caller longer.
  const auto timeout = std::min<std::chrono::seconds>(env.timeout, app_timeout);
  auto session = rpc::Session::connect(*path, {timeout, timeout});
  if (!session) return std::nullopt;
  auto hello = session->hello();
  if (!hello) return std::nullopt;
  return std::move(*hello);
}

std::string version_document(const std::optional<rpc::Hello>& app) {
  std::vector<std::pair<std::string_view, std::string>> members{{"cli", quote(tool_version)}};
  if (app) {
    members.emplace_back("appVersion", quote(app->app_version));
    members.emplace_back("protocol", std::to_string(app->protocol));
  }
  return obj(members) + "\n";
}

std::string version_text(const std::optional<rpc::Hello>& app) {
  std::string text = "olvek " + std::string(tool_version) + "\n";
  if (app) {
    text += text::visible("Olvek app " + app->app_version + ", protocol " +
                          std::to_string(app->protocol) + "\n");
  }
  return text;
}

}  // namespace

int run_version(const args::GlobalFlags& flags, const Env& env, const Reporting& reporting) {
  const auto app = ask_app(flags, env);
  reporting.out.write(reporting.json ? version_document(app) : version_text(app));
  reporting.out.flush();
  return 0;
}

}  // namespace driver
