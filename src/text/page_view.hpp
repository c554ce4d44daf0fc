#pragma once

#include "text/rendering.hpp"
#include "text/tape.hpp"

namespace text {

// Appends to `out` the view of a page that `read` and `context` answer with: window, page
// line, bullets with the focused one marked, selection, truncation, linked references and
// open windows.
void page_view(Rendering& out, Value result);

}  // namespace text
