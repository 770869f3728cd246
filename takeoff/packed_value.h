// Numbers of a quantity list's rows without padding. A list of 10⁵ rows keeps six
// extended-precision values per row: a long double takes 16 bytes for its 10 bytes of value on
// x86, and a std::optional<long double> 32. These hold the same values, bit for bit, in 10 and
// 11 bytes, and read as the plain value (or as a std::optional of it).
#pragma once

#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace takeoff {

// The bytes of a T that hold its value: the 80-bit extended format of x86's long double fills
// 10 of its 16; every other type fills all of its own.
template <class T>
inline constexpr std::size_t kValueBytes =
    std::is_same_v<T, long double> && std::numeric_limits<long double>::digits == 64 &&
            sizeof(long double) >= 10
        ? 10
        : sizeof(T);

// A T kept in its value's bytes only, aligned to one byte, so that values stand side by side
// without gaps. Converts to and from T.
template <class T>
class TPacked {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TPacked() noexcept : TPacked(T{}) {}
  TPacked(T value) noexcept { std::memcpy(bytes_, &value, kValueBytes<T>); }
  operator T() const noexcept {
    T value{};
    std::memcpy(&value, bytes_, kValueBytes<T>);
    return value;
  }

 private:
  unsigned char bytes_[kValueBytes<T>];
};

// A std::optional<T> kept as TPacked<T> and one byte saying whether it holds a value. Reads as a
// std::optional does (has_value, *, value_or), but * gives the value, not a reference to it.
template <class T>
class TPackedOptional {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TPackedOptional() noexcept = default;
  TPackedOptional(std::nullopt_t) noexcept {}
  TPackedOptional(T value) noexcept : value_(value), has_(true) {}
  TPackedOptional(TPacked<T> value) noexcept : value_(value), has_(true) {}
  TPackedOptional(const std::optional<T>& value) noexcept {
    if (value) *this = *value;
  }

  bool has_value() const noexcept { return has_; }
  explicit operator bool() const noexcept { return has_; }
  T operator*() const noexcept { return value_; }
  T value() const {
    if (!has_) throw std::bad_optional_access();
    return value_;
  }
  T value_or(T otherwise) const noexcept { return has_ ? T(value_) : otherwise; }
  void reset() noexcept { *this = TPackedOptional(); }
  operator std::optional<T>() const {
    return has_ ? std::optional<T>(T(value_)) : std::optional<T>();
  }

  // As std::optional compares: equal when both are empty or both hold equal values.
  friend bool operator==(const TPackedOptional& a, const TPackedOptional& b) noexcept {
    return a.has_ == b.has_ && (!a.has_ || T(a.value_) == T(b.value_));
  }
  friend bool operator==(const TPackedOptional& a, std::nullopt_t) noexcept { return !a.has_; }
  friend bool operator==(const TPackedOptional& a, const std::optional<T>& b) {
    return a == TPackedOptional(b);
  }
  // As std::optional compares with a value: equal when it holds an equal value.
  template <class U>
    requires std::is_arithmetic_v<U>
  friend bool operator==(const TPackedOptional& a, const U& b) noexcept {
    return a.has_ && T(a.value_) == b;
  }

 private:
  TPacked<T> value_;
  bool has_ = false;
};

}  // namespace takeoff
