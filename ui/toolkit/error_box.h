// The program-wide error box: every failure that ends an event handler is shown here, and the
// program goes on.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

namespace toolkit {

// How a failure's message is worded before the box shows it. The application installs its own
// rule at start-up; until then a message is shown as it is.
using TFailureWording = std::function<QString(std::string_view message)>;
void SetFailureWording(TFailureWording wording);

// The message as the box shows it, worded by the installed rule.
QString ErrorBoxText(std::string_view message);

// The stop-icon box with the application title as caption, `text` as it is and one OK button,
// modal to every window of the program.
void ShowErrorBox(const QString& text);

// Runs one event handler; a std::exception escaping it is shown in the error box, worded by the
// installed rule.
void RunGuarded(const std::function<void()>& handler);

}  // namespace toolkit
