#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace reference {

// Appends to `out` the view of a page that `read` and `context` answer with: window, page
// line, bullets with the focused one marked, selection, truncation, linked references and
// open windows.
void page_view(std::string& out, const nlohmann::json& result);

}  // namespace reference
