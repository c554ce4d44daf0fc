#include "windows.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "outline.hpp"
#include "reading.hpp"
#include "util/try.hpp"
#include "views.hpp"

namespace standin {
namespace {

using nlohmann::json;

constexpr std::size_t default_max_chars = 20000;
constexpr std::size_t default_backlinks = 10;

const Window* front_window(const Notebook& notebook) {
  for (const Window& w : notebook.windows)
    if (w.front) return &w;
  return notebook.windows.empty() ? nullptr : &notebook.windows.front();
}

// With no window recorded, the app shows today's journal in the main window.
const Page* todays_journal(const Notebook& notebook) {
  const std::string day = today();
  for (const Page& p : notebook.pages)
    if (p.journal && p.title == day) return &p;
  return nullptr;
}

}  // namespace

std::expected<json, Error> context(const Notebook& notebook, const Params& params) {
  OLVEK_TRY(all, params.flag("all"));
  OLVEK_TRY(max_chars, params.count("maxChars"));
  OLVEK_TRY(ids, params.flag("ids"));

  const Views views(notebook, ids);
  const Window* front = front_window(notebook);
  const Page* page = front ? page_by_id(notebook, front->page) : todays_journal(notebook);
  json out = {{"window", front ? front->name : "main"}};
  if (page)
    page_view(views, *page, 0, max_chars.value_or(default_max_chars), default_backlinks, out);
  if (front && !front->focus.empty() && row_by_id(notebook, front->focus)) {
    out["focus"] = ref_of(front->focus);
    if (ids) out["focusId"] = front->focus;
  }
  if (front && !front->selection.empty()) out["selection"] = front->selection;
  if (all) {
    json windows = json::array();
    for (const Window& w : notebook.windows) {
      json item = {{"window", w.name}, {"front", &w == front}};
      if (const Page* shown_page = page_by_id(notebook, w.page))
        item["page"] = views.page_brief(*shown_page);
      windows.push_back(std::move(item));
    }
    out["windows"] = std::move(windows);
  }
  return out;
}

std::expected<json, Error> open(Notebook& notebook, const Params& params) {
  OLVEK_TRY(target, params.text("target"));
  OLVEK_TRY(main, params.flag("main"));
  OLVEK_TRY(ids, params.flag("ids"));
  OLVEK_TRY(found, resolve(notebook, target));

  const std::string name = main ? "main" : "popout";
  json out = {{"window", name}};
  {
    const Views views(notebook, ids);
    out["opened"] = views.page_brief(*found.page);
  }
  if (found.block) {
    const Row row = *row_by_id(notebook, found.block->id);
    const bool hidden = std::any_of(row.ancestors.begin(), row.ancestors.end(),
                                    [](const Block* above) { return above->collapsed; });
    out["focus"] = ref_of(found.block->id);
    if (ids) out["focusId"] = found.block->id;
    out["scrolled"] = !hidden;
  }

  const std::string page_id = found.page->id;
  const std::string focus = found.block ? found.block->id : "";
  auto it = std::find_if(notebook.windows.begin(), notebook.windows.end(),
                         [&](const Window& w) { return w.name == name; });
  if (it == notebook.windows.end()) {
    notebook.windows.push_back({name, "", "", "", false});
    it = notebook.windows.end() - 1;
  }
  for (Window& w : notebook.windows) w.front = false;
  *it = {name, page_id, focus, "", true};
  return out;
}

}  // namespace standin
