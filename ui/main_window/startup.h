// The program's start-up after the application object exists: what the program tells the
// application about itself, then the main window, the event loop,
// and after the main window's first frame the hidden About window and the recovery offer.
#pragma once

#include <QString>
#include <functional>

class TForm1;

// The title, version and desktop id, the error box's wording of failures (the core's rule), and
// the core's decimal separator taken from the system's locale now and whenever the system
// announces changed settings. Needs the toolkit's application object; RunProgram calls it first.
void SetUpApplication();

// Hands the system locale's decimal separator to the geometry core.
void ApplySystemDecimalSeparator();

// Runs the program until the main window is closed. `beforeLoop`, when given, sees the main
// window just before it is shown (a benchmark uses it to stop after the first frame).
// `listFile`, when given, is opened in the list window once the main window is up.
void RunProgram(const std::function<void(TForm1*)>& beforeLoop = {},
                const QString& listFile = QString());
