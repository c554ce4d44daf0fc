#include "protocol.hpp"

#include <nlohmann/json.hpp>

#include "nesting.hpp"

namespace standin {
namespace {

using nlohmann::json;

// Deeper requests are refused before parsing; the tool never nests its params.
constexpr std::size_t max_nesting = 128;

std::string line_of(const json& reply) {
  return reply.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string error_line(const Error& error, const json& id) {
  return line_of({{"jsonrpc", "2.0"}, {"id", id}, {"error", error_object(error)}});
}

std::string answer_line(App& app, std::string_view line) {
  if (nests_deeper(line, max_nesting))
    return error_line(parse_error("The request nests too deeply."), nullptr);
  const json request = json::parse(line, nullptr, false);
  if (request.is_discarded())
    return error_line(parse_error("The request line is not JSON."), nullptr);
  if (!request.is_object())
    return error_line(invalid_request("A request must be a JSON object."), nullptr);

  const auto id_member = request.find("id");
  const json id = id_member == request.end() ? json(nullptr) : *id_member;
  if (id.is_structured())
    return error_line(invalid_request("The id must be a number or a string."), nullptr);
  const auto version = request.find("jsonrpc");
  if (version == request.end() || *version != "2.0")
    return error_line(invalid_request("The request must carry \"jsonrpc\": \"2.0\"."), id);
  const auto method = request.find("method");
  if (method == request.end() || !method->is_string())
    return error_line(invalid_request("The request has no method name."), id);
  const auto params_member = request.find("params");
  const json params = params_member == request.end() ? json::object() : *params_member;
  if (!params.is_object()) return error_line(invalid_params("params must be an object."), id);

  auto result = app.call(method->get<std::string>(), params);
  if (!result) return error_line(result.error(), id);
  return line_of({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(*result)}});
}

}  // namespace standin
