#include "app.hpp"

#include <algorithm>

#include "clock.hpp"
#include "links.hpp"
#include "outline.hpp"
#include "params.hpp"
#include "reading.hpp"
#include "revert.hpp"
#include "search.hpp"
#include "util/try.hpp"
#include "windows.hpp"
#include "writes.hpp"

namespace standin {
namespace {

using nlohmann::json;

bool is_write(std::string_view method) {
  return method == "append" || method == "set" || method == "delete" || method == "revert";
}

}  // namespace

App::App(Notebook notebook, Settings settings)
    : m_notebook(std::move(notebook)), m_settings(std::move(settings)) {}

void App::stop_agent() { m_stop_pending = true; }

std::expected<json, Error> App::call(std::string_view method, const json& params) {
  OLVEK_TRY(result, answer(method, params));
  result["today"] = today();
  result["tz"] = tz_name();
  return result;
}

std::expected<json, Error> App::answer(std::string_view method, const json& params) {
  const Params p(params);
  if (method == "hello") {
    const auto it = params.find("protocol");
    if (it == params.end() || !it->is_number_unsigned() ||
        it->get<std::uint64_t>() != protocol_version)
      return std::unexpected(protocol_mismatch(protocol_version));
    return json{{"protocol", protocol_version}, {"appVersion", app_version}};
  }
  if (method == "status") return status();
  if (is_write(method)) return write(method, params);
  if ((method == "search" || method == "links") && m_settings.index_missing)
    return std::unexpected(index_missing());
  if (method == "search") return search(m_notebook, p);
  if (method == "read") return read(m_notebook, p);
  if (method == "pages") return pages(m_notebook, p);
  if (method == "links") return links(m_notebook, p);
  if (method == "context") return context(m_notebook, p);
  if (method == "open") return open(m_notebook, p);
  return std::unexpected(method_not_found(method));
}

std::expected<json, Error> App::status() const {
  return json{{"access", "on"},
              {"appVersion", app_version},
              {"index", m_settings.index_missing ? "missing" : "ready"},
              {"pages", m_notebook.pages.size()},
              {"bullets", all_rows(m_notebook).size()}};
}

std::expected<json, Error> App::write(std::string_view method, const json& params) {
  if (m_stop_pending) {
    m_stop_pending = false;
    m_access_on = false;
    return std::unexpected(stopped_by_user());
  }
  const Params p(params);
  // The session's bookkeeping is part of the notebook, so it is saved with the write and a
  // failed save leaves both as they were.
  Notebook changed = m_notebook;
  if (method == "revert") {
    OLVEK_TRY(reverted, revert(changed, p));
    if (reverted.dry_run || !reverted.session) return reverted.result;
    // Taken back as a whole, a session is over: what was skipped stays as it is.
    if (reverted.whole) {
      reverted.session->changes.clear();
      reverted.session->closed = true;
    }
    std::erase_if(reverted.session->changes, [&](const Change& c) {
      return std::find(reverted.done.begin(), reverted.done.end(), c.id) != reverted.done.end();
    });
    OLVEK_PASS_ERROR(commit(std::move(changed)));
    return reverted.result;
  }
  OLVEK_TRY(written, method == "append" ? append(changed, p)
                     : method == "set"  ? set(changed, p)
                                        : remove(changed, p));
  WriteSession& session = changed.sessions.for_write();
  session.changes.insert(session.changes.end(), written.changes.begin(), written.changes.end());
  written.result["session"] = session.id;
  OLVEK_PASS_ERROR(commit(std::move(changed)));
  return std::move(written.result);
}

std::expected<void, Error> App::commit(Notebook changed) {
  if (m_settings.save_to) {
    if (auto saved = save_notebook(changed, *m_settings.save_to); !saved)
      return std::unexpected(internal("Couldn't save the notes: " + saved.error() + "."));
  }
  m_notebook = std::move(changed);
  return {};
}

}  // namespace standin
