#include "search.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "markup.hpp"
#include "outline.hpp"
#include "util/try.hpp"
#include "views.hpp"

namespace standin {
namespace {

using nlohmann::json;

constexpr std::size_t default_limit = 10;
constexpr std::size_t max_limit = 50;

struct Query {
  std::vector<std::string> terms;
  std::vector<std::string> excluded;
  std::string date;          // a day, month or year
  char date_relation = '=';  // '=', '>' or '<'
  bool pages_only = false;
};

bool digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_period(std::string_view p) {
  if (p.size() != 4 && p.size() != 7 && p.size() != 10) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? p[i] != '-' : !digits(p.substr(i, 1))) return false;
  }
  return true;
}

std::expected<Query, Error> parse_query(const std::string& text) {
  Query q;
  std::istringstream tokens(text);
  std::string token;
  while (tokens >> token) {
    if (token == "@pages") {
      q.pages_only = true;
    } else if (token.starts_with("@date(") && token.ends_with(")")) {
      std::string inner = token.substr(6, token.size() - 7);
      if (!inner.empty() && (inner[0] == '>' || inner[0] == '<')) {
        q.date_relation = inner[0];
        inner.erase(0, 1);
      }
      if (!is_period(inner)) {
        return std::unexpected(
            invalid_params("Can't read the date in " + token +
                           ": use @date(2026-10-15), @date(>2026-06) or @date(<2025)."));
      }
      q.date = inner;
    } else if (token.size() > 1 && token[0] == '-') {
      for (std::string& w : words(token)) q.excluded.push_back(std::move(w));
    } else {
      for (std::string& w : words(token)) q.terms.push_back(std::move(w));
    }
  }
  std::sort(q.terms.begin(), q.terms.end());
  q.terms.erase(std::unique(q.terms.begin(), q.terms.end()), q.terms.end());
  return q;
}

bool word_matches(const std::string& token, const std::string& term) {
  return token == term || (term.size() >= 3 && token.starts_with(term));
}

bool has_word(const std::vector<std::string>& tokens, const std::string& term) {
  return std::any_of(tokens.begin(), tokens.end(),
                     [&](const std::string& t) { return word_matches(t, term); });
}

bool in_period(const Query& q, std::string_view created) {
  if (q.date.empty()) return true;
  const std::string_view head = created.substr(0, q.date.size());
  if (q.date_relation == '>') return head > q.date;
  if (q.date_relation == '<') return head < q.date;
  return head == q.date;
}

struct Candidate {
  std::vector<std::string> tokens;
  std::string created_at;
  const Row* row = nullptr;    // a bullet, or
  const Page* page = nullptr;  // a page title
};

struct Scored {
  double score = 0;
  std::string matched;
  const Candidate* candidate = nullptr;
};

std::vector<Scored> rank(const Query& q, const std::vector<Candidate>& candidates) {
  std::map<std::string, std::size_t> frequency;
  for (const Candidate& c : candidates)
    for (const std::string& term : q.terms)
      if (has_word(c.tokens, term)) ++frequency[term];
  const double total = static_cast<double>(candidates.size());
  const std::size_t needed = (q.terms.size() + 1) / 2;

  std::vector<Scored> out;
  for (const Candidate& c : candidates) {
    if (!in_period(q, c.created_at)) continue;
    if (std::any_of(q.excluded.begin(), q.excluded.end(),
                    [&](const auto& w) { return has_word(c.tokens, w); }))
      continue;
    Scored s{0, c.page ? "title" : "", &c};
    std::size_t hits = 0;
    for (const std::string& term : q.terms) {
      if (!has_word(c.tokens, term)) continue;
      ++hits;
      s.score += std::log(1.0 + total / (1.0 + static_cast<double>(frequency[term])));
      if (!c.page) s.matched += (s.matched.empty() ? "" : ", ") + term;
    }
    if (hits < needed) continue;
    if (c.page) s.score *= 1.5;  // a page named by the words is usually what is wanted
    out.push_back(std::move(s));
  }
  std::stable_sort(out.begin(), out.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.candidate->created_at > b.candidate->created_at;
  });
  return out;
}

json page_hit(const Views& views, const Page& page) {
  json out = {{"text", page.title},      {"createdAt", page.created_at},
              {"journal", page.journal}, {"page", views.page_brief(page)},
              {"path", json::array()},   {"matched", "title"}};
  views.add_ref(out, page.id);
  return out;
}

}  // namespace

std::expected<json, Error> search(const Notebook& notebook, const Params& params) {
  OLVEK_TRY(text, params.text("query"));
  OLVEK_TRY(limit, params.count("limit"));
  OLVEK_TRY(scope, params.optional_text("page"));
  OLVEK_TRY(cursor, params.optional_text("cursor"));
  OLVEK_TRY(ids, params.flag("ids"));
  OLVEK_TRY(query, parse_query(text));
  const Page* within = nullptr;
  if (scope) {
    OLVEK_TRY(page, resolve_page(notebook, *scope));
    within = page;
  }

  const Views views(notebook, ids);
  const std::vector<Row> bullets = all_rows(notebook);
  std::vector<Candidate> candidates;
  if (!query.pages_only) {
    for (const Row& r : bullets)
      if (!within || r.page == within)
        candidates.push_back(
            {words(shown(views.text_of(*r.block)).text), r.block->created_at, &r, nullptr});
  }
  if (!within) {
    for (const Page& p : notebook.pages)
      candidates.push_back({words(p.title), p.created_at, nullptr, &p});
  }
  const std::vector<Scored> ranked = rank(query, candidates);

  OLVEK_TRY(offset, offset_of(cursor, ranked.size()));
  const std::size_t count = std::clamp<std::uint64_t>(limit.value_or(default_limit), 1, max_limit);
  const std::size_t end = offset + std::min(count, ranked.size() - offset);
  json hits = json::array();
  for (std::size_t i = offset; i < end; ++i) {
    const Candidate& c = *ranked[i].candidate;
    hits.push_back(c.page ? page_hit(views, *c.page) : views.hit(*c.row, ranked[i].matched));
  }
  json out = {{"query", text}, {"hits", std::move(hits)}, {"total", ranked.size()}};
  if (end < ranked.size()) out["next"] = cursor_at(end);
  return out;
}

}  // namespace standin
