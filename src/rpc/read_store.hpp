#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "util/page_advice.hpp"

namespace rpc {

// The bytes read from the connection, in one block of memory that grows without copying what it
// holds where the system allows it (large blocks are moved by remapping their pages). Movable,
// not copyable.
class ReadStore {
 public:
  // Whether the block is a mapping of its own, which nothing but the store writes into and which
  // is unmapped, never freed, at the end (Linux): only such pages may be lent to a pipe.
#ifdef __linux__
  static constexpr bool own_mapping = true;
#else
  static constexpr bool own_mapping = false;
#endif

  ReadStore() = default;
  ReadStore(ReadStore&& other) noexcept;
  ReadStore& operator=(ReadStore&& other) noexcept;
  ReadStore(const ReadStore&) = delete;
  ReadStore& operator=(const ReadStore&) = delete;
  ~ReadStore();

  const char* data() const { return m_data; }
  std::size_t size() const { return m_size; }
  // The free space past the stored bytes, where the next read goes.
  char* free_space() { return m_data + m_size; }
  std::size_t free_size() const { return m_capacity - m_size; }

  // Makes the block hold at least `capacity` bytes in all. Throws std::bad_alloc.
  void reserve(std::size_t capacity);
  // Counts `count` bytes just written into the free space as stored.
  void commit(std::size_t count) { m_size += count; }
  // Drops the first `count` stored bytes; the rest move to the front.
  void drop_front(std::size_t count);

 private:
  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

// What the store asks for the pages of a block of `capacity` bytes. A small block is populated
// ahead, in one call instead of a fault per page, from 64 KiB: below, a fresh mapping of a few
// pages took longer populated than faulted (every call's two first blocks are such); a large
// block goes on huge pages, but only past 40 MiB, where rounding up to a 2 MiB page adds at most
// a twentieth to the memory it takes.
util::PageAdvice store_advice(std::size_t capacity);

// The result text of a reply, cut out of the store it was read into by offsets, never copied.
// Its bytes are never written again: the store is only read from here on, until it is released.
// A view of it is asked for by name, never made by conversion, so no view is taken unseen that
// outlives the store.
class ResultText {
 public:
  ResultText(ReadStore store, std::size_t offset, std::size_t size)
      : m_store(std::move(store)), m_offset(offset), m_size(size) {}

  std::string_view view() const { return {m_store.data() + m_offset, m_size}; }
  // The reply line the result was cut from, whose offsets the tape of the line holds.
  std::string_view line() const { return {m_store.data(), m_store.size()}; }
  friend bool operator==(const ResultText& text, std::string_view other) {
    return text.view() == other;
  }

 private:
  ReadStore m_store;
  std::size_t m_offset;
  std::size_t m_size;
};

}  // namespace rpc
