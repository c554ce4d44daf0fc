#include "text/render.hpp"

namespace text {

std::string render(args::Command, const nlohmann::json& result) { return result.dump() + "\n"; }

}  // namespace text
