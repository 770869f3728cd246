// How many terminal columns a UTF-8 text takes: Chinese characters and other wide East Asian
// characters take two, combining marks none, everything else one.
#pragma once

#include <cstddef>
#include <string_view>

namespace cli {

std::size_t DisplayWidth(std::string_view utf8);

}  // namespace cli
