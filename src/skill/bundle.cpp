#include "skill/bundle.hpp"

#include <algorithm>

namespace skill {

std::vector<std::string_view> names() {
  std::vector<std::string_view> result;
  for (const SkillFile& file : bundle()) {
    const std::string_view name = file.path.substr(0, file.path.find('/'));
    if (std::ranges::find(result, name) == result.end()) result.push_back(name);
  }
  return result;
}

}  // namespace skill
