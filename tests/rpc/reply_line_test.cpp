#include "rpc/reply_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace rpc {
namespace {

// The result text the line gives for request 7, or the failure's code and message.
std::string outcome(std::string_view line) {
  const auto span = result_span(line, 7, nullptr);
  if (!span) return span.error().code + ": " + span.error().message;
  return std::string(line.substr(span->offset, span->size));
}

TEST(ReplyLine, FindsTheResultOrTheFailure) {
  const std::string unreadable = "internal: Olvek sent a reply this olvek can't read.";
  const struct {
    std::string_view line;
    std::string outcome;
  } cases[] = {
      {R"({"id":7,"result": {"a":1} })", R"({"a":1})"},
      {R"({"result":1,"id":7,"result":"later"})", R"("later")"},
      {R"({"id":8,"result":1})", unreadable},
      {R"({"id":7.0,"result":1})", unreadable},
      {R"({"id":7e0,"result":1})", unreadable},
      {R"({"id":-7,"result":1})", unreadable},
      {R"({"id":"7","result":1})", unreadable},
      {R"({"id":18446744073709551623,"result":1})", unreadable},
      {R"({"id":8,"id":7,"result":1})", "1"},
      {R"({"id":7})", unreadable},
      {R"([7])", unreadable},
      {"{\"id\":7,\"result\":\"\xff\"}",
       "internal: Socket error: stream did not contain valid UTF-8."},
      {R"({"id":1,"error":{"message":"m","data":{"code":"page_not_found"}}})", "page_not_found: m"},
      {R"({"id":7,"error":{"code":-32602,"message":"Bad."}})", "usage: Bad."},
      {R"({"error":{"data":{"code":"protocol_mismatch","appProtocol":2}}})",
       "protocol_mismatch: This olvek speaks protocol 1; the running Olvek speaks 2."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(outcome(c.line), c.outcome);
  }
}

TEST(ReplyLine, GivesTheDepthAndTheResultNodeOnTheTape) {
  // The later result is the one taken, on the tape as in the text.
  const std::string_view line = R"({"result":[1],"id":7,"result":{"a":[[2]]}})";
  json::TapeNodes nodes;
  const auto span = result_span(line, 7, &nodes);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->depth, 4u);
  const json::TapeNode node = nodes[node_at(nodes, span->offset)];
  EXPECT_EQ(node.kind, json::TapeNode::Kind::object);
  EXPECT_EQ(node.begin, span->offset);
}

}  // namespace
}  // namespace rpc
