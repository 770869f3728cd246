// A sum that values are added to and taken from again, many times, without drifting: extended
// precision with Neumaier's compensation, so that after thousands of edits it still agrees with
// a fresh sum far below the three decimals the list shows.
#pragma once

#include <cmath>

namespace takeoff {

class TRunningSum {
 public:
  void Add(long double value) {
    const long double sum = sum_ + value;
    if (std::fabs(sum_) >= std::fabs(value))
      compensation_ += (sum_ - sum) + value;
    else
      compensation_ += (value - sum) + sum_;
    sum_ = sum;
  }
  void Subtract(long double value) { Add(-value); }
  long double Value() const { return sum_ + compensation_; }
  void Reset() { sum_ = compensation_ = 0; }

 private:
  long double sum_ = 0;
  long double compensation_ = 0;
};

}  // namespace takeoff
