#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>

#include "error.hpp"
#include "notebook.hpp"
#include "params.hpp"
#include "views.hpp"

namespace standin {

// `read`: a page in outline order with its linking bullets, or a bullet with its parents
// and children. Fails with page_not_found, block_not_found, ambiguous_ref, or invalid params.
std::expected<nlohmann::json, Error> read(const Notebook& notebook, const Params& params);

// `pages`: page titles newest first, journal pages only with `journal`.
std::expected<nlohmann::json, Error> pages(const Notebook& notebook, const Params& params);

// Puts the page view of `page` into `out`: `page`, `blocks` from `offset` on until
// `max_chars` characters of text, `truncated`, `next`, and `linkedFrom` on the first chunk.
void page_view(const Views& views, const Page& page, std::size_t offset, std::size_t max_chars,
               std::size_t backlinks, nlohmann::json& out);

// The blocks of a page view: at least one row from `offset` on, then as many as fit.
void view_rows(const Views& views, const std::vector<Row>& rows, std::size_t offset,
               std::size_t max_chars, nlohmann::json& out);

}  // namespace standin
