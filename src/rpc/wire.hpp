#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace rpc {

// One request as it goes on the socket: compact JSON, members sorted by key at every depth,
// ending in one line feed. {"id":1,"jsonrpc":"2.0","method":"hello","params":{"protocol":1}}
// Null params (what `{}` makes) are written as the empty object.
std::string request_line(std::uint64_t id, std::string_view method, const nlohmann::json& params);

}  // namespace rpc
