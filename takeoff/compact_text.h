// Texts of a quantity list's rows, kept small: a list of 10⁵ rows holds fifteen texts and more
// per row, most of them a few bytes long ("1.234", "m³", "无") or the same in many rows (a
// material, a section, a bill code, a reason). A std::string takes 32 bytes for each of them.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "geometry/solid_catalog.h"

namespace takeoff {

// A UTF-8 text in 8 bytes: up to 7 bytes are held in place; a longer text lives in one block
// shared by its copies (counted, never changed), so that rows with the same material or reason
// hold one text between them. Reads like a std::string_view, converts to std::string.
class TCompactText {
 public:
  TCompactText() noexcept = default;
  TCompactText(std::string_view text) { Assign(text); }
  TCompactText(const char* text) { Assign(text); }
  TCompactText(const std::string& text) { Assign(text); }
  TCompactText(const TCompactText& other) noexcept : bits_(other.bits_) { Retain(); }
  TCompactText(TCompactText&& other) noexcept : bits_(other.bits_) { other.bits_ = kEmpty; }
  ~TCompactText() { Release(); }
  TCompactText& operator=(const TCompactText& other) noexcept;
  TCompactText& operator=(TCompactText&& other) noexcept {
    if (this != &other) {
      Release();
      bits_ = other.bits_;
      other.bits_ = kEmpty;
    }
    return *this;
  }
  TCompactText& operator=(std::string_view text);
  TCompactText& operator=(const char* text) { return *this = std::string_view(text); }
  TCompactText& operator=(const std::string& text) { return *this = std::string_view(text); }

  bool empty() const noexcept { return size() == 0; }
  std::size_t size() const noexcept {
    return IsInline() ? static_cast<std::size_t>((bits_ & 0xFF) >> 1) : Heap()->Size;
  }
  const char* data() const noexcept {
    return IsInline() ? reinterpret_cast<const char*>(&bits_) + 1 : Heap()->Text();
  }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char front() const noexcept { return *data(); }
  char back() const noexcept { return data()[size() - 1]; }
  void clear() noexcept {
    Release();
    bits_ = kEmpty;
  }
  TCompactText& assign(std::string_view text) { return *this = text; }
  TCompactText& assign(std::size_t count, char c) { return *this = std::string(count, c); }
  std::string_view view() const noexcept { return {data(), size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return str(); }

  std::size_t find(std::string_view text, std::size_t from = 0) const noexcept {
    return view().find(text, from);
  }
  bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }

  friend bool operator==(const TCompactText& text, std::string_view other) noexcept {
    return text.view() == other;
  }
  friend std::strong_ordering operator<=>(const TCompactText& text,
                                          std::string_view other) noexcept {
    return text.view() <=> other;
  }
  friend std::string operator+(const TCompactText& text, std::string_view other) {
    return text.str().append(other);
  }
  friend std::string operator+(std::string_view other, const TCompactText& text) {
    return std::string(other).append(text.view());
  }
  friend std::string operator+(const TCompactText& text, const TCompactText& other) {
    return text.str().append(other.view());
  }
  friend std::string operator+(const char* other, const TCompactText& text) {
    return std::string(other).append(text.view());
  }
  friend std::string operator+(const TCompactText& text, const char* other) {
    return text.str().append(other);
  }

 private:
  static_assert(std::endian::native == std::endian::little, "the inline form reads its bytes");
  // A text of more than 7 bytes: its count of holders and its length, its bytes right behind.
  struct THeapText {
    std::atomic<std::uint32_t> Holders;
    std::uint32_t Size;
    const char* Text() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  };
  // The lowest bit is 1 for a text held in place (the lowest byte holds its length times two
  // plus one, the next seven its bytes), 0 for a pointer to a THeapText (aligned to 8 bytes).
  static constexpr std::uint64_t kEmpty = 1;

  bool IsInline() const noexcept { return (bits_ & 1) != 0; }
  THeapText* Heap() const noexcept { return reinterpret_cast<THeapText*>(bits_); }
  void Assign(std::string_view text);
  void Retain() const noexcept {
    if (!IsInline()) Heap()->Holders.fetch_add(1, std::memory_order_relaxed);
  }
  // Most texts are held in place: only a shared block has a holder to let go of.
  void Release() noexcept {
    if (!IsInline()) ReleaseShared();
  }
  void ReleaseShared() noexcept;

  std::uint64_t bits_ = kEmpty;
};

std::ostream& operator<<(std::ostream& out, const TCompactText& text);

// A row's eight slot texts as typed (geometry::TSlotTexts), each a TCompactText: 64 bytes instead
// of 256, and no allocation for the usual "2400" or "1.234".
class TRowSlotTexts {
 public:
  using value_type = TCompactText;
  using iterator = TCompactText*;
  using const_iterator = const TCompactText*;

  TRowSlotTexts() = default;
  TRowSlotTexts(const geometry::TSlotTexts& texts);
  TRowSlotTexts& operator=(const geometry::TSlotTexts& texts);

  TCompactText& operator[](std::size_t slot) { return texts_[slot]; }
  const TCompactText& operator[](std::size_t slot) const { return texts_[slot]; }
  TCompactText& at(std::size_t slot) { return texts_.at(slot); }
  const TCompactText& at(std::size_t slot) const { return texts_.at(slot); }
  static constexpr std::size_t size() { return geometry::kSlotCount; }
  iterator begin() { return texts_.data(); }
  iterator end() { return texts_.data() + texts_.size(); }
  const_iterator begin() const { return texts_.data(); }
  const_iterator end() const { return texts_.data() + texts_.size(); }

  // The texts as the core takes them.
  geometry::TSlotTexts Slots() const;
  operator geometry::TSlotTexts() const { return Slots(); }

  friend bool operator==(const TRowSlotTexts& texts, const TRowSlotTexts& other);
  friend bool operator==(const TRowSlotTexts& texts, const geometry::TSlotTexts& other);

 private:
  std::array<TCompactText, geometry::kSlotCount> texts_;
};

// Texts that many rows repeat (materials, units, sections, bill codes), each held once: Share
// makes a text that equals one seen before a copy of that one, so that 10⁵ rows of "C30混凝土"
// hold one block. Texts short enough to be held in place need no sharing.
class TSharedTexts {
 public:
  void Share(TCompactText& text);
  void Clear() { texts_.clear(); }

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>()(text);
    }
  };
  // Compares as texts: a TCompactText has no operator== of its own for another one, which
  // would make `text == "C30"` ambiguous beside the one for a std::string_view.
  struct TEqual {
    using is_transparent = void;
    bool operator()(std::string_view text, std::string_view other) const noexcept {
      return text == other;
    }
  };
  std::unordered_set<TCompactText, THash, TEqual> texts_;
};

}  // namespace takeoff
