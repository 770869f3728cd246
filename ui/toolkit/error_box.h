// The program-wide error box: every failure that ends an event handler is shown here, and the
// program goes on.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

namespace toolkit {

// The message as the box shows it, ended by the rule the whole program words failures by
// (geometry/failure_text.h).
QString ErrorBoxText(std::string_view message);

// The stop-icon box with the application title as caption and one OK button, modal to every
// window of the program.
void ShowErrorBox(std::string_view message);

// Runs one event handler; a std::exception escaping it is shown in the error box.
void RunGuarded(const std::function<void()>& handler);

}  // namespace toolkit
