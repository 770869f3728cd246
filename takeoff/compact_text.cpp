#include "takeoff/compact_text.h"

#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace takeoff {

void TCompactText::Assign(std::string_view text) {
  if (text.size() <= 7) {
    bits_ = static_cast<std::uint64_t>(text.size() << 1 | 1);
    if (!text.empty()) std::memcpy(reinterpret_cast<char*>(&bits_) + 1, text.data(), text.size());
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("text too long");
  void* block = ::operator new(sizeof(THeapText) + text.size());
  THeapText* heap = new (block) THeapText{{1}, static_cast<std::uint32_t>(text.size())};
  std::memcpy(const_cast<char*>(heap->Text()), text.data(), text.size());
  bits_ = reinterpret_cast<std::uint64_t>(heap);
}

void TCompactText::Release() noexcept {
  if (IsInline()) return;
  THeapText* heap = Heap();
  if (heap->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    heap->~THeapText();
    ::operator delete(heap);
  }
}

TCompactText& TCompactText::operator=(const TCompactText& other) noexcept {
  other.Retain();
  Release();
  bits_ = other.bits_;
  return *this;
}

TCompactText& TCompactText::operator=(TCompactText&& other) noexcept {
  if (this != &other) {
    Release();
    bits_ = other.bits_;
    other.bits_ = kEmpty;
  }
  return *this;
}

TCompactText& TCompactText::operator=(std::string_view text) {
  // `text` may be this text's own bytes: the new one is made before the old one goes.
  TCompactText made(text);
  return *this = std::move(made);
}

std::ostream& operator<<(std::ostream& out, const TCompactText& text) {
  return out << text.view();
}

TRowSlotTexts::TRowSlotTexts(const geometry::TSlotTexts& texts) {
  for (std::size_t slot = 0; slot < texts_.size(); ++slot) texts_[slot] = texts[slot];
}

TRowSlotTexts& TRowSlotTexts::operator=(const geometry::TSlotTexts& texts) {
  for (std::size_t slot = 0; slot < texts_.size(); ++slot) texts_[slot] = texts[slot];
  return *this;
}

geometry::TSlotTexts TRowSlotTexts::Slots() const {
  geometry::TSlotTexts slots;
  for (std::size_t slot = 0; slot < texts_.size(); ++slot) slots[slot] = texts_[slot].view();
  return slots;
}

bool operator==(const TRowSlotTexts& texts, const TRowSlotTexts& other) {
  for (std::size_t slot = 0; slot < texts.texts_.size(); ++slot)
    if (texts.texts_[slot].view() != other.texts_[slot].view()) return false;
  return true;
}

bool operator==(const TRowSlotTexts& texts, const geometry::TSlotTexts& other) {
  for (std::size_t slot = 0; slot < texts.texts_.size(); ++slot)
    if (texts.texts_[slot].view() != other[slot]) return false;
  return true;
}

namespace {

std::uint32_t ReadWord(const char* at) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

void WriteWord(char* at, std::size_t word) {
  const auto value = static_cast<std::uint32_t>(word);
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

void TCompactTextList::Assign(const std::vector<std::string>& texts) {
  if (texts.empty()) return;
  std::size_t bytes = (texts.size() + 2) * sizeof(std::uint32_t);
  for (const std::string& text : texts) bytes += text.size();
  if (bytes > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("texts too long");
  block_ = new char[bytes];
  WriteWord(block_, texts.size());
  std::size_t offset = (texts.size() + 2) * sizeof(std::uint32_t);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    WriteWord(block_ + (i + 1) * sizeof(std::uint32_t), offset);
    std::memcpy(block_ + offset, texts[i].data(), texts[i].size());
    offset += texts[i].size();
  }
  WriteWord(block_ + (texts.size() + 1) * sizeof(std::uint32_t), offset);
}

std::size_t TCompactTextList::size() const noexcept {
  return block_ ? ReadWord(block_) : 0;
}

std::size_t TCompactTextList::Bytes() const noexcept {
  return block_ ? ReadWord(block_ + (size() + 1) * sizeof(std::uint32_t)) : 0;
}

std::string_view TCompactTextList::View(std::size_t index) const noexcept {
  const std::uint32_t from = ReadWord(block_ + (index + 1) * sizeof(std::uint32_t));
  const std::uint32_t to = ReadWord(block_ + (index + 2) * sizeof(std::uint32_t));
  return {block_ + from, static_cast<std::size_t>(to - from)};
}

std::vector<std::string> TCompactTextList::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) texts.emplace_back(View(i));
  return texts;
}

TCompactTextList::TCompactTextList(const TCompactTextList& other) {
  if (!other.block_) return;
  block_ = new char[other.Bytes()];
  std::memcpy(block_, other.block_, other.Bytes());
}

TCompactTextList& TCompactTextList::operator=(const TCompactTextList& other) {
  if (this != &other) *this = TCompactTextList(other);
  return *this;
}

TCompactTextList& TCompactTextList::operator=(TCompactTextList&& other) noexcept {
  if (this != &other) {
    delete[] block_;
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

TCompactTextList& TCompactTextList::operator=(const std::vector<std::string>& texts) {
  TCompactTextList made(texts);
  return *this = std::move(made);
}

bool operator==(const TCompactTextList& list, const TCompactTextList& other) {
  if (list.size() != other.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list.View(i) != other.View(i)) return false;
  return true;
}

void TSharedTexts::Share(TCompactText& text) {
  if (text.size() <= 7) return;
  const auto [held, added] = texts_.insert(text);
  if (!added) text = *held;
}

}  // namespace takeoff
