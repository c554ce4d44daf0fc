#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>

#include "error.hpp"
#include "notebook.hpp"
#include "params.hpp"

namespace standin {

// `context`: the window in front, its page in the shape of `read`, the focused bullet and
// the selection; with `all`, every open window as well. Fails only with invalid params.
std::expected<nlohmann::json, Error> context(const Notebook& notebook, const Params& params);

// `open`: shows a page, or a bullet's page scrolled to it, in the pop-out (or the main
// window with `main`), which comes to the front. A bullet inside a collapsed one can't be
// scrolled to (`scrolled: false`). Fails with page_not_found, block_not_found, ambiguous_ref.
[[nodiscard]] std::expected<nlohmann::json, Error> open(Notebook& notebook, const Params& params);

}  // namespace standin
