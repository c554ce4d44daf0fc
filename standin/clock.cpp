#include "clock.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace standin {
namespace {

bool is_date(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::mt19937_64& generator() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

std::string random_digits(std::size_t count, std::string_view alphabet) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += alphabet[pick(generator())];
  return out;
}

}  // namespace

std::string today() {
  const char* forced = std::getenv("OLVEK_STANDIN_TODAY");
  if (forced && is_date(forced)) return forced;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string tz_name() {
  if (const char* tz = std::getenv("TZ"); tz && *tz)
    return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
  char target[512];
  const ssize_t n = ::readlink("/etc/localtime", target, sizeof target - 1);
  if (n > 0) {
    const std::string link(target, static_cast<std::size_t>(n));
    const auto at = link.find("zoneinfo/");
    if (at != std::string::npos) return link.substr(at + 9);
  }
  return "UTC";
}

std::string now_stamp() {
  static long long last_ms = -1;
  static std::string last_day;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  long long of_day = (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 1000 + ms;
  const std::string day = today();
  if (day == last_day && of_day <= last_ms) of_day = last_ms + 1;
  last_day = day;
  last_ms = of_day;
  char text[32];
  std::snprintf(text, sizeof text, "T%02lld:%02lld:%02lld.%03lld", of_day / 3600000 % 100,
                of_day / 60000 % 60, of_day / 1000 % 60, of_day % 1000);
  return day + text;
}

std::string new_id() { return random_digits(32, "0123456789abcdef"); }

std::string new_session_id() {
  return "s-" + random_digits(7, "0123456789abcdefghijklmnopqrstuvwxyz");
}

}  // namespace standin
