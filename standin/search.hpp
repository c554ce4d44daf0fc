#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>

#include "error.hpp"
#include "notebook.hpp"
#include "params.hpp"

namespace standin {

// `search`: bullets and pages ranked by the query's words (rarer words weigh more),
// with @date(...), -word, @pages, `page` scoping, `limit` (default 10, at most 50) and
// `cursor`. Fails with page_not_found for a `page` that names none, or invalid params.
std::expected<nlohmann::json, Error> search(const Notebook& notebook, const Params& params);

}  // namespace standin
