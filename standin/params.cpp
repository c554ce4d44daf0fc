#include "params.hpp"

#include <nlohmann/json.hpp>

#include "util/try.hpp"

namespace standin {
namespace {

Error wrong(const char* key, const char* what) {
  return invalid_params("params." + std::string(key) + " must be " + what + ".");
}

}  // namespace

std::expected<std::string, Error> Params::text(const char* key) const {
  OLVEK_TRY(value, optional_text(key));
  if (!value) return std::unexpected(invalid_params("params." + std::string(key) + " is missing."));
  return *value;
}

std::expected<std::optional<std::string>, Error> Params::optional_text(const char* key) const {
  const auto it = m_params.find(key);
  if (it == m_params.end()) return std::optional<std::string>{};
  if (!it->is_string()) return std::unexpected(wrong(key, "a string"));
  return std::optional<std::string>{it->get<std::string>()};
}

std::expected<std::optional<std::uint64_t>, Error> Params::count(const char* key) const {
  const auto it = m_params.find(key);
  if (it == m_params.end()) return std::optional<std::uint64_t>{};
  if (it->is_number_unsigned()) return std::optional<std::uint64_t>{it->get<std::uint64_t>()};
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
    return std::optional<std::uint64_t>{static_cast<std::uint64_t>(it->get<std::int64_t>())};
  return std::unexpected(wrong(key, "a whole number of 0 or more"));
}

std::expected<bool, Error> Params::flag(const char* key) const {
  const auto it = m_params.find(key);
  if (it == m_params.end()) return false;
  if (!it->is_boolean()) return std::unexpected(wrong(key, "true or false"));
  return it->get<bool>();
}

std::expected<std::vector<std::string>, Error> Params::texts(const char* key) const {
  const auto it = m_params.find(key);
  std::vector<std::string> out;
  if (it == m_params.end()) return out;
  if (!it->is_array()) return std::unexpected(wrong(key, "a list of strings"));
  for (const auto& item : *it) {
    if (!item.is_string()) return std::unexpected(wrong(key, "a list of strings"));
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::string cursor_at(std::size_t offset) { return "c" + std::to_string(offset); }

std::expected<std::size_t, Error> offset_of(const std::optional<std::string>& cursor,
                                            std::size_t size) {
  if (!cursor) return 0;
  const std::string& c = *cursor;
  if (c.size() < 2 || c.size() > 12 || c[0] != 'c') return std::unexpected(bad_cursor(c));
  std::size_t offset = 0;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i] < '0' || c[i] > '9') return std::unexpected(bad_cursor(c));
    offset = offset * 10 + static_cast<std::size_t>(c[i] - '0');
  }
  if (offset > size) return std::unexpected(bad_cursor(c));
  return offset;
}

}  // namespace standin
