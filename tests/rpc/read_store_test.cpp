#include "rpc/read_store.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace rpc {
namespace {

// Appends `bytes` to `store` as a read would.
void put(ReadStore& store, const std::string& bytes) {
  if (store.free_size() < bytes.size()) store.reserve(store.size() + bytes.size());
  std::memcpy(store.free_space(), bytes.data(), bytes.size());
  store.commit(bytes.size());
}

TEST(ReadStore, KeepsItsBytesAcrossGrowth) {
  // Past 40 MiB, so the block is left alone while it is a few pages, then populated ahead, then
  // left alone, then on huge pages.
  ReadStore store;
  std::string all;
  for (std::size_t piece = 1; all.size() < (std::size_t{41} << 20); piece *= 3) {
    const std::string bytes(piece, static_cast<char>('a' + piece % 26));
    put(store, bytes);
    all += bytes;
  }
  EXPECT_EQ(std::string(store.data(), store.size()), all);
}

TEST(ReadStore, AdvisesByItsSize) {
  constexpr std::size_t mib = std::size_t{1} << 20;
  const struct {
    std::size_t capacity;
    util::PageAdvice advice;
  } cases[] = {
      {8192, util::PageAdvice::none},          {64 * 1024 - 1, util::PageAdvice::none},
      {64 * 1024, util::PageAdvice::populate}, {2 * mib - 1, util::PageAdvice::populate},
      {2 * mib, util::PageAdvice::none},       {40 * mib, util::PageAdvice::none},
      {40 * mib + 1, util::PageAdvice::huge},  {256 * mib, util::PageAdvice::huge},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store_advice(c.capacity), c.advice) << c.capacity;
  }
}

TEST(ReadStore, DropsItsFront) {
  ReadStore store;
  put(store, "line one\nline two");
  store.drop_front(9);
  EXPECT_EQ(std::string(store.data(), store.size()), "line two");
  store.drop_front(8);
  EXPECT_EQ(store.size(), 0u);
}

TEST(ResultText, IsTheSliceOfItsStore) {
  ReadStore store;
  put(store, R"({"id":2,"result":[1, 2]})");
  const ResultText text(std::move(store), 17, 6);
  EXPECT_EQ(text.view(), "[1, 2]");
  EXPECT_EQ(text, std::string("[1, 2]"));
}

// A view made silently, from a temporary result say, would outlive the store it points into.
static_assert(!std::is_convertible_v<ResultText, std::string_view>);

}  // namespace
}  // namespace rpc
