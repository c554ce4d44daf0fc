#include "rpc/read_store.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rpc {
namespace {

// Appends `bytes` to `store` as a read would.
void put(ReadStore& store, const std::string& bytes) {
  if (store.free_size() < bytes.size()) store.reserve(store.size() + bytes.size());
  std::memcpy(store.free_space(), bytes.data(), bytes.size());
  store.commit(bytes.size());
}

TEST(ReadStore, KeepsItsBytesAcrossGrowth) {
  // Past 2 MiB, where the block is also advised onto huge pages.
  ReadStore store;
  std::string all;
  for (std::size_t piece = 1; all.size() < (std::size_t{5} << 20); piece *= 3) {
    const std::string bytes(piece, static_cast<char>('a' + piece % 26));
    put(store, bytes);
    all += bytes;
  }
  EXPECT_EQ(std::string(store.data(), store.size()), all);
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

}  // namespace
}  // namespace rpc
