#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "util/member.hpp"

namespace support {

// The members as the JSON library holds an object of them: assigned in turn, so sorted by key
// and the last of each key kept.
inline nlohmann::json object_of(const std::vector<util::Member>& members) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : members) {
    std::visit([&object, key](const auto& v) { object[std::string(key)] = v; }, value);
  }
  return object;
}

}  // namespace support
