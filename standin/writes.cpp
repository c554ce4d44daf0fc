#include "writes.hpp"

#include <algorithm>

#include "clock.hpp"
#include "outline.hpp"
#include "util/try.hpp"
#include "views.hpp"

namespace standin {
namespace {

using nlohmann::json;

bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// An id whose ref (its first 8 characters) no id in the notebook starts with.
std::string unused_id(const Notebook& notebook) {
  const auto rows_now = all_rows(notebook);
  while (true) {
    std::string id = new_id();
    const std::string ref = ref_of(id);
    const bool taken = std::any_of(rows_now.begin(), rows_now.end(),
                                   [&](const Row& r) { return r.block->id.starts_with(ref); }) ||
                       std::any_of(notebook.pages.begin(), notebook.pages.end(),
                                   [&](const Page& p) { return p.id.starts_with(ref); });
    if (!taken) return id;
  }
}

Page& todays_journal(Notebook& notebook) {
  const std::string day = today();
  for (Page& p : notebook.pages)
    if (p.journal && p.title == day) return p;
  notebook.pages.push_back({unused_id(notebook), day, day, true, {}});
  return notebook.pages.back();
}

std::expected<std::string, Error> text_of(const Params& params) {
  OLVEK_TRY(text, params.text("text"));
  if (blank(text)) return std::unexpected(invalid_params("The text is empty."));
  return text;
}

void collect_removal(std::vector<Block>& children, Removal& removal, std::vector<Block>& kept) {
  for (Block& child : children) {
    if (agents(child)) {
      removal.deleted.push_back(child.id);
      collect_removal(child.children, removal, kept);
    } else {
      removal.kept.push_back(child.id);
      kept.push_back(std::move(child));
    }
  }
}

json reply_with_block(const Notebook& notebook, const std::string& id, const char* member,
                      bool ids) {
  const Views views(notebook, ids);
  const Row row = *row_by_id(notebook, id);
  return {{member, views.bullet(*row.block)}, {"page", views.page_brief(*row.page)}};
}

}  // namespace

std::expected<Written, Error> append(Notebook& notebook, const Params& params) {
  OLVEK_TRY(text, text_of(params));
  OLVEK_TRY(page_target, params.optional_text("page"));
  OLVEK_TRY(under, params.optional_text("under"));
  OLVEK_TRY(ids, params.flag("ids"));

  std::string page_id;
  if (page_target) {
    OLVEK_TRY(page, resolve_page(notebook, *page_target));
    page_id = page->id;
  }
  std::string parent_id;
  std::size_t level = 1;
  if (under) {
    OLVEK_TRY(parent, resolve_block(notebook, *under));
    if (!page_id.empty() && parent.page->id != page_id) {
      return std::unexpected(block_not_found(*under + " is not on the page " + *page_target + "."));
    }
    parent_id = parent.block->id;
    level = parent.depth + 2;
  }
  // Only an append nests the notes deeper, and only where it adds its bullet. Saved or not,
  // the notes stay what the stand-in can load again: loading's limit is also what keeps the
  // code that walks them within the stack.
  if (too_deep_to_load(level))
    return std::unexpected(
        invalid_params("The notes would nest deeper than the stand-in can load."));

  const std::string stamp = now_stamp();
  Block added{unused_id(notebook), text, stamp, stamp, "agent", false, false, false, "", "", {}};
  const std::string id = added.id;
  if (!parent_id.empty()) {
    place_of(notebook, parent_id)->block().children.push_back(std::move(added));
  } else if (!page_id.empty()) {
    for (Page& p : notebook.pages)
      if (p.id == page_id) p.blocks.push_back(std::move(added));
  } else {
    todays_journal(notebook).blocks.push_back(std::move(added));
  }
  return Written{reply_with_block(notebook, id, "added", ids),
                 {{Change::Kind::added, id, "", stamp}}};
}

std::expected<Written, Error> set(Notebook& notebook, const Params& params) {
  OLVEK_TRY(target, params.text("target"));
  OLVEK_TRY(text, text_of(params));
  OLVEK_TRY(if_updated, params.optional_text("ifUpdated"));
  OLVEK_TRY(ids, params.flag("ids"));
  OLVEK_TRY(row, resolve_block(notebook, target));

  const std::string ref = ref_of(row.block->id);
  if (!agents(*row.block)) return std::unexpected(not_agent_block(ref, Refused::change));
  if (if_updated && *if_updated != row.block->updated_at) {
    return std::unexpected(changed_since_read(ref, row.block->updated_at));
  }
  Block& block = place_of(notebook, row.block->id)->block();
  const std::string before = block.text;
  block.text = text;
  block.updated_at = now_stamp();
  return Written{reply_with_block(notebook, block.id, "block", ids),
                 {{Change::Kind::changed, block.id, before, block.updated_at}}};
}

Removal remove_block(Notebook& notebook, const std::string& id) {
  const Place place = *place_of(notebook, id);
  Block gone = std::move(place.block());
  Removal removal{{gone.id}, {}};
  std::vector<Block> kept;
  collect_removal(gone.children, removal, kept);
  auto at =
      place.siblings->erase(place.siblings->begin() + static_cast<std::ptrdiff_t>(place.index));
  place.siblings->insert(at, std::make_move_iterator(kept.begin()),
                         std::make_move_iterator(kept.end()));
  for (Window& w : notebook.windows)
    if (std::find(removal.deleted.begin(), removal.deleted.end(), w.focus) != removal.deleted.end())
      w.focus.clear();
  return removal;
}

std::expected<Written, Error> remove(Notebook& notebook, const Params& params) {
  OLVEK_TRY(target, params.text("target"));
  OLVEK_TRY(ids, params.flag("ids"));
  OLVEK_TRY(row, resolve_block(notebook, target));
  if (!agents(*row.block))
    return std::unexpected(not_agent_block(ref_of(row.block->id), Refused::deletion));

  const Removal removal = remove_block(notebook, row.block->id);
  json deleted = json::array(), deleted_ids = json::array(), kept = json::array();
  Written written;
  for (const std::string& id : removal.deleted) {
    deleted.push_back(ref_of(id));
    deleted_ids.push_back(id);
    written.changes.push_back({Change::Kind::deleted, id, "", ""});
  }
  for (const std::string& id : removal.kept) kept.push_back(ref_of(id));
  written.result = {{"deleted", std::move(deleted)}, {"keptUserBullets", std::move(kept)}};
  if (ids) written.result["deletedIds"] = std::move(deleted_ids);
  return written;
}

}  // namespace standin
