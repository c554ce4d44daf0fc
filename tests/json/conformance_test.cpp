#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "json/json_reader.hpp"
#include "json/reply.hpp"
#include "suite_files.hpp"

namespace json {
namespace {

bool is_object(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

TEST(Conformance, AcceptsEveryValidText) {
  const auto files = suite_files("y_");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_TRUE(valid_json(file.text));
    EXPECT_EQ(split_members(file.text).has_value(), is_object(file.text));
    EXPECT_TRUE(parse_value(file.text));
  }
}

TEST(Conformance, RefusesEveryInvalidText) {
  const auto files = suite_files("n_");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_FALSE(valid_json(file.text));
    EXPECT_FALSE(split_members(file.text));
    EXPECT_FALSE(parse_value(file.text));
  }
}

// Whether valid_json accepts the file (and split_members, when it is an object), and whether
// parse_value reads it.
struct Verdict {
  bool valid;
  bool readable;
};

const std::map<std::string, Verdict, std::less<>> implementation_defined = {
    // Numbers out of range are valid grammar. Read as values, those too large for a double read
    // as null; those too small read as zero.
    {"i_number_double_huge_neg_exp.json", {true, true}},
    {"i_number_huge_exp.json", {true, true}},
    {"i_number_neg_int_huge_exp.json", {true, true}},
    {"i_number_pos_double_huge_exp.json", {true, true}},
    {"i_number_real_neg_overflow.json", {true, true}},
    {"i_number_real_pos_overflow.json", {true, true}},
    {"i_number_real_underflow.json", {true, true}},
    {"i_number_too_big_neg_int.json", {true, true}},
    {"i_number_too_big_pos_int.json", {true, true}},
    {"i_number_very_big_negative_int.json", {true, true}},
    // Unpaired surrogate escapes are valid grammar; read as values they become U+FFFD.
    {"i_object_key_lone_2nd_surrogate.json", {true, true}},
    {"i_string_1st_surrogate_but_2nd_missing.json", {true, true}},
    {"i_string_1st_valid_surrogate_2nd_invalid.json", {true, true}},
    {"i_string_incomplete_surrogate_and_escape_valid.json", {true, true}},
    {"i_string_incomplete_surrogate_pair.json", {true, true}},
    {"i_string_incomplete_surrogates_escape_valid.json", {true, true}},
    {"i_string_invalid_lonely_surrogate.json", {true, true}},
    {"i_string_invalid_surrogate.json", {true, true}},
    {"i_string_inverted_surrogates_U+1D11E.json", {true, true}},
    {"i_string_lone_second_surrogate.json", {true, true}},
    // Text that is not well-formed UTF-8 is refused: replies are UTF-8.
    {"i_string_UTF-8_invalid_sequence.json", {false, false}},
    {"i_string_UTF8_surrogate_U+D800.json", {false, false}},
    {"i_string_invalid_utf-8.json", {false, false}},
    {"i_string_iso_latin_1.json", {false, false}},
    {"i_string_lone_utf8_continuation_byte.json", {false, false}},
    {"i_string_not_in_unicode_range.json", {false, false}},
    {"i_string_overlong_sequence_2_bytes.json", {false, false}},
    {"i_string_overlong_sequence_6_bytes.json", {false, false}},
    {"i_string_overlong_sequence_6_bytes_null.json", {false, false}},
    {"i_string_truncated-utf-8.json", {false, false}},
    // UTF-16, and a byte order mark before the value: only whitespace may come before it.
    {"i_string_UTF-16LE_with_BOM.json", {false, false}},
    {"i_string_utf16BE_no_BOM.json", {false, false}},
    {"i_string_utf16LE_no_BOM.json", {false, false}},
    {"i_structure_UTF-8_BOM_empty_object.json", {false, false}},
    // Any depth is valid where the text is passed on unparsed; read as a value, past the limit.
    {"i_structure_500_nested_arrays.json", {true, false}},
};

TEST(Conformance, ImplementationDefinedTextsAsChosen) {
  const auto files = suite_files("i_");
  ASSERT_FALSE(files.empty());
  std::set<std::string> seen;
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const auto verdict = implementation_defined.find(file.name);
    ASSERT_NE(verdict, implementation_defined.end()) << "no verdict chosen";
    seen.insert(file.name);
    EXPECT_EQ(valid_json(file.text), verdict->second.valid);
    EXPECT_EQ(split_members(file.text).has_value(), verdict->second.valid && is_object(file.text));
    EXPECT_EQ(parse_value(file.text).has_value(), verdict->second.readable);
  }
  for (const auto& [name, verdict] : implementation_defined) {
    EXPECT_TRUE(seen.contains(name)) << name << " is not among the files";
  }
}

}  // namespace
}  // namespace json
