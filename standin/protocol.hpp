#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "app.hpp"
#include "error.hpp"

namespace standin {

// The reply line (with its line feed) to one request line (without it). Malformed
// requests get the JSON-RPC errors -32700, -32600, -32601 and -32602; every line gets a reply.
std::string answer_line(App& app, std::string_view line);

// The reply line for an error, echoing the request's `id` (null when unknown).
std::string error_line(const Error& error, const nlohmann::json& id);

}  // namespace standin
