#include "views.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "markup.hpp"

namespace standin {

using nlohmann::json;

Views::Views(const Notebook& notebook, bool ids) : m_notebook(notebook), m_ids(ids) {
  for (const Row& r : all_rows(notebook)) {
    if (!r.block->mirror_of.empty()) ++m_mirrors[r.block->mirror_of];
    std::set<std::string> titles;
    for (const std::string& title : linked_titles(r.block->text)) titles.insert(lower(title));
    for (const std::string& title : titles) ++m_backlinks[title];
  }
}

void Views::add_ref(json& into, const std::string& id) const {
  into["ref"] = ref_of(id);
  if (m_ids) into["id"] = id;
}

std::string Views::text_of(const Block& block) const { return standin::text_of(m_notebook, block); }

json Views::bullet(const Block& block) const {
  const Shown s = shown(text_of(block));
  json out = {{"text", s.text},
              {"createdAt", block.created_at},
              {"updatedAt", block.updated_at},
              {"by", block.by}};
  add_ref(out, block.id);
  if (!s.task.empty()) out["task"] = s.task;
  if (block.guest) out["guest"] = true;
  if (!block.embed.empty())
    if (const Page* embedded = page_by_id(m_notebook, block.embed))
      out["embed"] = page_brief(*embedded);
  if (!block.mirror_of.empty()) out["mirrorOf"] = ref_of(block.mirror_of);
  if (auto it = m_mirrors.find(block.id); it != m_mirrors.end()) out["mirrors"] = it->second;
  if (s.masked) out["masked"] = true;
  if (block.collapsed) out["collapsed"] = true;
  return out;
}

json Views::bullet_at(const Row& row) const {
  json out = bullet(*row.block);
  out["depth"] = row.depth;
  return out;
}

json Views::hit(const Row& row, const std::string& matched) const {
  json out = bullet(*row.block);
  out["page"] = page_brief(*row.page);
  json path = json::array();
  for (const Block* above : row.ancestors) path.push_back(shown(text_of(*above)).text);
  out["path"] = std::move(path);
  out["matched"] = matched;
  return out;
}

json Views::page(const Page& p) const {
  json out = {{"title", p.title},
              {"createdAt", p.created_at},
              {"journal", p.journal},
              {"blocks", rows(p).size()}};
  const auto it = m_backlinks.find(lower(p.title));
  out["backlinks"] = it == m_backlinks.end() ? 0 : it->second;
  add_ref(out, p.id);
  return out;
}

json Views::page_brief(const Page& p) const {
  json out = {{"title", p.title}};
  add_ref(out, p.id);
  return out;
}

std::vector<Row> Views::linking(std::string_view title) const {
  const std::string wanted = lower(title);
  std::vector<Row> out;
  for (Row& r : all_rows(m_notebook)) {
    for (const std::string& linked : linked_titles(r.block->text)) {
      if (lower(linked) == wanted) {
        out.push_back(std::move(r));
        break;
      }
    }
  }
  newest_first(out);
  return out;
}

void newest_first(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.block->created_at > b.block->created_at;
  });
}

}  // namespace standin
