#include "outline.hpp"

#include "markup.hpp"
#include "util/try.hpp"

namespace standin {
namespace {

void collect(const Page& page, const std::vector<Block>& blocks, std::vector<const Block*>& above,
             std::vector<Row>& out) {
  for (const Block& b : blocks) {
    out.push_back({&page, &b, above.size(), above});
    above.push_back(&b);
    collect(page, b.children, above, out);
    above.pop_back();
  }
}

std::optional<Place> find_in(Page& page, std::vector<Block>& blocks, std::string_view id) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].id == id) return Place{&page, &blocks, i};
    if (auto inner = find_in(page, blocks[i].children, id)) return inner;
  }
  return std::nullopt;
}

bool looks_like_ref(std::string_view text) {
  if (text.size() < 6) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// YYYY-MM-DD: the title a journal page would have.
bool is_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

std::vector<Meaning> meanings(const Notebook& notebook, const std::vector<Target>& targets) {
  std::vector<Meaning> out;
  for (const Target& t : targets)
    out.push_back(t.block ? Meaning{ref_of(t.block->id), shown(text_of(notebook, *t.block)).text}
                          : Meaning{ref_of(t.page->id), t.page->title});
  return out;
}

std::vector<Row> rows(const Page& page) {
  std::vector<Row> out;
  std::vector<const Block*> above;
  collect(page, page.blocks, above, out);
  return out;
}

std::vector<Row> all_rows(const Notebook& notebook) {
  std::vector<Row> out;
  for (const Page& p : notebook.pages) {
    auto page_rows = rows(p);
    out.insert(out.end(), std::make_move_iterator(page_rows.begin()),
               std::make_move_iterator(page_rows.end()));
  }
  return out;
}

std::string ref_of(std::string_view id) { return std::string(id.substr(0, 8)); }

std::string text_of(const Notebook& notebook, const Block& block) {
  if (!block.mirror_of.empty())
    if (auto original = row_by_id(notebook, block.mirror_of)) return original->block->text;
  return block.text;
}

const Page* page_by_id(const Notebook& notebook, std::string_view id) {
  for (const Page& p : notebook.pages)
    if (p.id == id) return &p;
  return nullptr;
}

std::optional<Row> row_by_id(const Notebook& notebook, std::string_view id) {
  for (const Page& p : notebook.pages)
    for (Row& r : rows(p))
      if (r.block->id == id) return std::move(r);
  return std::nullopt;
}

std::optional<Place> place_of(Notebook& notebook, std::string_view id) {
  for (Page& p : notebook.pages)
    if (auto place = find_in(p, p.blocks, id)) return place;
  return std::nullopt;
}

std::expected<Target, Error> resolve(const Notebook& notebook, std::string_view target) {
  const std::string wanted = lower(target);
  for (const Page& p : notebook.pages)
    if (lower(p.title) == wanted) return Target{&p, nullptr};
  if (!looks_like_ref(target))
    return std::unexpected(is_date(target) ? no_journal_page(target) : no_page_titled(target));
  std::vector<Target> found;
  for (const Page& p : notebook.pages) {
    if (p.id.starts_with(wanted)) found.push_back({&p, nullptr});
    for (const Row& r : rows(p))
      if (r.block->id.starts_with(wanted)) found.push_back({&p, r.block});
  }
  if (found.size() > 1) return std::unexpected(ambiguous_ref(target, meanings(notebook, found)));
  if (found.empty()) {
    return std::unexpected(
        block_not_found("No bullet or page has the ref " + std::string(target) + "."));
  }
  return found.front();
}

std::expected<const Page*, Error> resolve_page(const Notebook& notebook, std::string_view target) {
  OLVEK_TRY(found, resolve(notebook, target));
  if (found.block) {
    return std::unexpected(not_a_page(target));
  }
  return found.page;
}

std::expected<Row, Error> resolve_block(const Notebook& notebook, std::string_view target) {
  auto found = resolve(notebook, target);
  if (!found) {
    Error error = std::move(found).error();
    if (error.code == "page_not_found") {
      return std::unexpected(block_not_found("No bullet has the ref " + std::string(target) + "."));
    }
    return std::unexpected(std::move(error));
  }
  if (!found->block) {
    Error error = block_not_found(std::string(target) + " is a page, not a bullet.");
    error.hint = "Run: olvek read \"" + found->page->title + "\" to see the refs of its bullets.";
    return std::unexpected(std::move(error));
  }
  return *row_by_id(notebook, found->block->id);
}

}  // namespace standin
