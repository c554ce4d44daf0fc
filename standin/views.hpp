#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "notebook.hpp"
#include "outline.hpp"

namespace standin {

// Builds the JSON members that results show for bullets, hits and pages. With `ids`,
// every `ref` gets its whole `id` beside it.
class Views {
 public:
  Views(const Notebook& notebook, bool ids);

  // A bullet: ref, text, dates, by, and its flags (task, guest, embed, mirrorOf, mirrors,
  // masked, collapsed) only when they apply.
  nlohmann::json bullet(const Block& block) const;

  // A bullet in a list, with its `depth` in the outline.
  nlohmann::json bullet_at(const Row& row) const;

  // A search or link hit: the bullet, its page, its outline `path` and how it `matched`.
  nlohmann::json hit(const Row& row, const std::string& matched) const;

  // A page with its creation date, journal flag and counts of bullets and links to it.
  nlohmann::json page(const Page& page) const;

  // A page named in passing: title and ref.
  nlohmann::json page_brief(const Page& page) const;

  // The bullets that link to the page of this title (ignoring ASCII case), newest first.
  std::vector<Row> linking(std::string_view title) const;

  // What a bullet shows as its text (a mirror shows the text it mirrors).
  std::string text_of(const Block& block) const;

  void add_ref(nlohmann::json& into, const std::string& id) const;

 private:
  const Notebook& m_notebook;
  bool m_ids;
  std::map<std::string, std::size_t> m_mirrors;    // id -> number of mirrors of it
  std::map<std::string, std::size_t> m_backlinks;  // lower-case title -> linking bullets
};

// Sorts rows newest first by creation time.
void newest_first(std::vector<Row>& rows);

}  // namespace standin
