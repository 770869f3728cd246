// Text typed into the list's cells and dialogs through a Chinese input method: full-width digits
// and signs (２４００，．＋－＝) are the ASCII ones the number syntax knows.
#pragma once

#include <string>
#include <string_view>

namespace takeoff {

// `text` with the full-width forms U+FF01..U+FF5E written as their ASCII counterparts and the
// ideographic space U+3000 as a blank; every other character as it is. The 全角 comma becomes
// ',' and the full stop '.', so the decimal separator in force reads them either way.
std::string AsciiFromFullWidth(std::string_view text);

}  // namespace takeoff
