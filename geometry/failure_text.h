// The words in which a computation's failure reaches the user, the same in the window's boxes,
// on the sheet, in the quantity list and on the command line. Plain C++ without the rest of the
// core, so the program's start-up hands the same rule to the error box for any failure.
#pragma once

#include <string>
#include <string_view>

namespace geometry {

// The text that reports a missing-input outcome, in the window's warning box and on the
// command line alike.
inline constexpr std::string_view kMissingInputWarning = "必须在输入框中输入数据";

// A failure's message as the error box shows it: with a period appended when the code of its
// last character lies above that of the full stop (0x2E); no period after a control character,
// a blank or an ASCII sign from "!" to "."; judged on the last UTF-8 byte, so any non-ASCII
// last character gets the period too.
inline std::string ErrorBoxMessage(std::string_view message) {
  std::string text(message);
  if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace geometry
