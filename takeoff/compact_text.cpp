/*
 * Makes, shares and frees the blocks behind compact texts, and converts a row's slot texts to and
 * from the core's form. Texts up to 7 bytes live inside the object itself; longer ones start a
 * block with one holder, which copies raise and releases lower.
 */
#include "takeoff/compact_text.h"

#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace takeoff {

void TCompactText::Assign(std::string_view text) {
  if (text.size() <= 7) {
    // A 3-byte text such as "m³" gives 3 << 1 | 1 = 7 in the lowest byte; its bytes follow and the
    // rest stay zero.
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

void TCompactText::ReleaseShared() noexcept {
  THeapText* heap = Heap();
  // fetch_sub returns the count before the step, so 1 means this was the last holder.
  if (heap->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    heap->~THeapText();
    ::operator delete(heap);
  }
}

TCompactText& TCompactText::operator=(const TCompactText& other) noexcept {
  // Retaining first keeps the block alive when a text with a single holder is assigned to itself.
  other.Retain();
  Release();
  bits_ = other.bits_;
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

void TSharedTexts::Share(TCompactText& text) {
  if (text.size() <= 7) return;
  // The set keeps a copy, so a shared block lives at least until Clear. For a repeat, the
  // assignment drops the caller's own block in favour of the held one.
  const auto [held, added] = texts_.insert(text);
  if (!added) text = *held;
}

}  // namespace takeoff
