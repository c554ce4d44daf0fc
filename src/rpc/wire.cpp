#include "rpc/wire.hpp"

#include <nlohmann/json.hpp>
#include <string>

namespace rpc {
namespace {

// Compact, members sorted by key at every depth (the library keeps objects sorted), control
// characters escaped, everything else as UTF-8. Replacing ill-formed UTF-8 rather than throwing
// keeps a bad string from ever ending the process.
std::string compact(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string request_line(std::uint64_t id, std::string_view method, const nlohmann::json& params) {
  // The envelope is written around the params, in its keys' order, so they are never copied.
  std::string line = "{\"id\":" + std::to_string(id) + ",\"jsonrpc\":\"2.0\",\"method\":";
  line += compact(nlohmann::json(std::string(method)));
  line += ",\"params\":";
  // A default-constructed value (what `{}` gives) is null; the request's params are an object.
  line += params.is_null() ? "{}" : compact(params);
  line += "}\n";
  return line;
}

}  // namespace rpc
