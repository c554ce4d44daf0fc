#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>

#include "error.hpp"
#include "notebook.hpp"
#include "params.hpp"

namespace standin {

// `links`: the bullets that link to a page, newest first, each `matched: "linked"`; with
// `unlinked`, also those that name its title without a link (`matched: "unlinked"`).
// "todo" and "done" list the tasks, as the pages every task links to.
// Fails with page_not_found, block_not_found, ambiguous_ref, or invalid params.
std::expected<nlohmann::json, Error> links(const Notebook& notebook, const Params& params);

}  // namespace standin
