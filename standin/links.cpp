#include "links.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "markup.hpp"
#include "outline.hpp"
#include "util/try.hpp"
#include "views.hpp"

namespace standin {
namespace {

using nlohmann::json;

constexpr std::size_t default_limit = 20;

struct Link {
  Row row;
  const char* matched;
};

// What `links` lists the bullets of: a page, or a task page ("todo" or "done"), which
// answers without a page of that name, since every task links to one.
struct LinkTarget {
  const Page* page = nullptr;
  std::string title;
};

std::expected<LinkTarget, Error> link_target(const Notebook& notebook, const std::string& target) {
  auto page = resolve_page(notebook, target);
  if (!page && names_task_page(target)) return LinkTarget{nullptr, lower(target)};
  OLVEK_TRY(found, page);
  return LinkTarget{found, found->title};
}

}  // namespace

std::expected<json, Error> links(const Notebook& notebook, const Params& params) {
  OLVEK_TRY(target, params.text("target"));
  OLVEK_TRY(unlinked, params.flag("unlinked"));
  OLVEK_TRY(limit, params.count("limit"));
  OLVEK_TRY(cursor, params.optional_text("cursor"));
  OLVEK_TRY(ids, params.flag("ids"));
  OLVEK_TRY(linked_to, link_target(notebook, target));

  const Views views(notebook, ids);
  std::vector<Link> found;
  for (Row& r : views.linking(linked_to.title)) found.push_back({std::move(r), "linked"});
  if (unlinked) {
    const std::size_t linked = found.size();
    for (Row& r : all_rows(notebook)) {
      const bool listed =
          std::any_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(linked),
                      [&](const Link& l) { return l.row.block == r.block; });
      if (r.page != linked_to.page && !listed &&
          mentions(shown(views.text_of(*r.block)).text, linked_to.title))
        found.push_back({std::move(r), "unlinked"});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Link& a, const Link& b) {
    return a.row.block->created_at > b.row.block->created_at;
  });

  OLVEK_TRY(offset, offset_of(cursor, found.size()));
  const std::size_t count = std::max<std::uint64_t>(1, limit.value_or(default_limit));
  const std::size_t end = offset + std::min(count, found.size() - offset);
  json hits = json::array();
  for (std::size_t i = offset; i < end; ++i)
    hits.push_back(views.hit(found[i].row, found[i].matched));
  json page = linked_to.page ? views.page_brief(*linked_to.page) : json{{"title", linked_to.title}};
  json out = {{"page", std::move(page)}, {"total", found.size()}, {"hits", std::move(hits)}};
  if (end < found.size()) out["next"] = cursor_at(end);
  return out;
}

}  // namespace standin
