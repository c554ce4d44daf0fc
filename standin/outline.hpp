#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "notebook.hpp"

namespace standin {

// One bullet in outline order, with the bullets above it.
struct Row {
  const Page* page = nullptr;
  const Block* block = nullptr;
  std::size_t depth = 0;
  std::vector<const Block*> ancestors;
};

// The bullets of a page in outline order.
std::vector<Row> rows(const Page& page);

// Every bullet of the notebook, page by page.
std::vector<Row> all_rows(const Notebook& notebook);

// The short ref shown for an id: its first 8 characters.
std::string ref_of(std::string_view id);

// What a bullet shows as its text (a mirror shows the text it mirrors).
std::string text_of(const Notebook& notebook, const Block& block);

const Page* page_by_id(const Notebook& notebook, std::string_view id);
std::optional<Row> row_by_id(const Notebook& notebook, std::string_view id);

// Where a bullet sits, for changing it: its page and the list that holds it.
struct Place {
  Page* page = nullptr;
  std::vector<Block>* siblings = nullptr;
  std::size_t index = 0;
  Block& block() const { return (*siblings)[index]; }
};
std::optional<Place> place_of(Notebook& notebook, std::string_view id);

// What a ref or title names: a page (block null) or a bullet.
struct Target {
  const Page* page = nullptr;
  const Block* block = nullptr;
};

// How an ambiguous ref names each target: its ref and its text as results show it.
std::vector<Meaning> meanings(const Notebook& notebook, const std::vector<Target>& targets);

// A page title (ignoring ASCII case) first, then 6 or more leading characters of an id.
// Fails with page_not_found, block_not_found or ambiguous_ref.
std::expected<Target, Error> resolve(const Notebook& notebook, std::string_view target);

// Like resolve, but the target must be a page (page_not_found otherwise).
std::expected<const Page*, Error> resolve_page(const Notebook& notebook, std::string_view target);

// Like resolve, but the target must be a bullet (block_not_found otherwise).
std::expected<Row, Error> resolve_block(const Notebook& notebook, std::string_view target);

}  // namespace standin
