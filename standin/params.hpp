#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "error.hpp"

namespace standin {

// Typed access to a request's params; a member of the wrong type fails with invalid params.
class Params {
 public:
  explicit Params(const nlohmann::json& params) : m_params(params) {}

  std::expected<std::string, Error> text(const char* key) const;  // required
  std::expected<std::optional<std::string>, Error> optional_text(const char* key) const;
  std::expected<std::optional<std::uint64_t>, Error> count(const char* key) const;
  std::expected<bool, Error> flag(const char* key) const;
  std::expected<std::vector<std::string>, Error> texts(const char* key) const;

 private:
  const nlohmann::json& m_params;
};

// A list position handed out as `next` and taken back as `cursor`: "c" and the offset.
std::string cursor_at(std::size_t offset);

// The offset of a cursor that is absent (0) or was handed out for a list of `size`.
// Fails with invalid params (the tool's usage) for anything else.
std::expected<std::size_t, Error> offset_of(const std::optional<std::string>& cursor,
                                            std::size_t size);

}  // namespace standin
