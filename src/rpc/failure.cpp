#include "rpc/failure.hpp"

#include <array>
#include <utility>

namespace rpc {

int exit_code(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, int>, 13> table{{
      {"usage", 1},
      {"app_unreachable", 2},
      {"timeout", 2},
      {"protocol_mismatch", 2},
      {"index_missing", 3},
      {"page_not_found", 4},
      {"block_not_found", 4},
      {"ambiguous_ref", 4},
      {"not_agent_block", 6},
      {"changed_since_read", 6},
      {"stopped_by_user", 6},
      {"internal", 5},
      {"io_error", 5},
  }};
  for (const auto& [known, exit] : table) {
    if (known == code) return exit;
  }
  return 5;
}

}  // namespace rpc
