#include "reading.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "markup.hpp"
#include "util/try.hpp"

namespace standin {
namespace {

using nlohmann::json;

constexpr std::size_t default_max_chars = 20000;
constexpr std::size_t default_backlinks = 10;
constexpr std::size_t default_pages = 50;

bool is_above(const Row& row, const Row& target) {
  return std::find(target.ancestors.begin(), target.ancestors.end(), row.block) !=
         target.ancestors.end();
}

bool is_below(const Row& row, const Row& target) {
  return std::find(row.ancestors.begin(), row.ancestors.end(), target.block) != row.ancestors.end();
}

// The target bullet, the bullets above it, and its children down to `depth` levels.
std::vector<Row> in_context(const Row& target, std::optional<std::uint64_t> depth) {
  std::vector<Row> out;
  for (Row& r : rows(*target.page)) {
    const bool shown_below = is_below(r, target) && (!depth || r.depth - target.depth <= *depth);
    if (is_above(r, target) || r.block == target.block || shown_below) out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

void view_rows(const Views& views, const std::vector<Row>& rows, std::size_t offset,
               std::size_t max_chars, json& out) {
  json blocks = json::array();
  std::size_t used = 0;
  std::size_t end = offset;
  for (; end < rows.size(); ++end) {
    json bullet = views.bullet_at(rows[end]);
    used += char_count(bullet["text"].get<std::string>());
    if (used > max_chars && end > offset) break;
    blocks.push_back(std::move(bullet));
  }
  out["blocks"] = std::move(blocks);
  out["truncated"] = end < rows.size();
  if (end < rows.size()) out["next"] = cursor_at(end);
}

void page_view(const Views& views, const Page& page, std::size_t offset, std::size_t max_chars,
               std::size_t backlinks, json& out) {
  out["page"] = views.page(page);
  view_rows(views, rows(page), offset, max_chars, out);
  if (offset > 0) return;
  const std::vector<Row> linking = views.linking(page.title);
  json hits = json::array();
  for (std::size_t i = 0; i < linking.size() && i < backlinks; ++i)
    hits.push_back(views.hit(linking[i], "linked"));
  out["linkedFrom"] = {{"total", linking.size()}, {"hits", std::move(hits)}};
}

std::expected<json, Error> read(const Notebook& notebook, const Params& params) {
  OLVEK_TRY(target, params.text("target"));
  OLVEK_TRY(max_chars, params.count("maxChars"));
  OLVEK_TRY(depth, params.count("depth"));
  OLVEK_TRY(backlinks, params.count("backlinks"));
  OLVEK_TRY(cursor, params.optional_text("cursor"));
  OLVEK_TRY(ids, params.flag("ids"));
  OLVEK_TRY(found, resolve(notebook, target));

  const Views views(notebook, ids);
  json out = json::object();
  const std::size_t chars = max_chars.value_or(default_max_chars);
  if (!found.block) {
    OLVEK_TRY(offset, offset_of(cursor, rows(*found.page).size()));
    page_view(views, *found.page, offset, chars, backlinks.value_or(default_backlinks), out);
    return out;
  }
  const Row target_row = *row_by_id(notebook, found.block->id);
  const std::vector<Row> shown_rows = in_context(target_row, depth);
  OLVEK_TRY(offset, offset_of(cursor, shown_rows.size()));
  out["page"] = views.page(*found.page);
  view_rows(views, shown_rows, offset, chars, out);
  out["focus"] = ref_of(found.block->id);
  if (ids) out["focusId"] = found.block->id;
  return out;
}

std::expected<json, Error> pages(const Notebook& notebook, const Params& params) {
  OLVEK_TRY(journal, params.flag("journal"));
  OLVEK_TRY(limit, params.count("limit"));
  OLVEK_TRY(cursor, params.optional_text("cursor"));
  OLVEK_TRY(ids, params.flag("ids"));

  std::vector<const Page*> listed;
  for (const Page& p : notebook.pages)
    if (!journal || p.journal) listed.push_back(&p);
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Page* a, const Page* b) { return a->created_at > b->created_at; });
  OLVEK_TRY(offset, offset_of(cursor, listed.size()));
  const std::size_t count = std::max<std::uint64_t>(1, limit.value_or(default_pages));
  const Views views(notebook, ids);
  json out = {{"pages", json::array()}, {"total", listed.size()}};
  const std::size_t end = offset + std::min(count, listed.size() - offset);
  for (std::size_t i = offset; i < end; ++i) out["pages"].push_back(views.page(*listed[i]));
  if (end < listed.size()) out["next"] = cursor_at(end);
  return out;
}

}  // namespace standin
