#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace skill {

// One file of the skill bundle: a path relative to the skills folder, and its exact bytes.
struct SkillFile {
  std::string_view path;
  std::string_view text;
};

// The files of both skills, compiled in from skills/ at build time, the main SKILL.md first.
std::span<const SkillFile> bundle();

// The skill folders of the bundle (each path's first component), once each, in bundle order.
std::vector<std::string_view> names();

}  // namespace skill
