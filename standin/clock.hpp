#pragma once

#include <string>

namespace standin {

// Today's local date, YYYY-MM-DD; OLVEK_STANDIN_TODAY (same form) overrides it, for
// tests and demos that must not depend on the calendar.
std::string today();

// The local time zone's name, such as "Europe/Berlin"; "UTC" when it can't be told.
std::string tz_name();

// A local timestamp YYYY-MM-DDTHH:MM:SS.mmm on today's date. Strictly later than every
// stamp given out before, so two writes in the same millisecond still differ.
std::string now_stamp();

// A fresh random id of 32 lowercase hexadecimal digits.
std::string new_id();

// A fresh session name such as "s-mfx1a2b".
std::string new_session_id();

}  // namespace standin
