// The program's start-up after the application object exists: the title, the main window, the
// hidden About window and the event loop.
#pragma once

#include <functional>

class TForm1;

// Runs the program until the main window is closed. `beforeLoop`, when given, sees the main
// window just before it is shown (a benchmark uses it to stop after the first frame).
void RunProgram(const std::function<void(TForm1*)>& beforeLoop = {});
