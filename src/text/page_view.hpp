#pragma once

#include "json/tape.hpp"
#include "text/rendering.hpp"

namespace text {

// Appends to `out` the view of a page that `read` and `context` answer with: window, page
// line, bullets with the focused one marked, selection, truncation, linked references and
// open windows.
void page_view(Rendering& out, json::Value result);

}  // namespace text
