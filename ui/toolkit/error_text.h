// The rule by which the error box ends a failure's message, in plain C++ so that the command
// line can report failures in exactly the box's words without linking Qt.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The message with a period appended when the code of its last character lies above that of
// the full stop (0x2E): no period after a control character, a blank or an ASCII sign from "!"
// to "."; judged on the last UTF-8 byte, so any non-ASCII last character gets the period too.
inline std::string ErrorBoxMessage(std::string_view message) {
  std::string text(message);
  if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace toolkit
