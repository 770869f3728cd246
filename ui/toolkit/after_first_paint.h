// Runs a piece of start-up work once a window has painted its first frame: what the first
// picture does not need (windows that open only on demand, a scan of the disk) then costs the
// user no time before the window shows.
#pragma once

#include <functional>

class QWidget;

namespace toolkit {

// Calls `work` from the event loop once, just after `window`'s first paint. Install it before
// anything else that watches the first paint and should come before the work (a benchmark that
// stops after that frame). Nothing runs if the window is destroyed before it paints.
void AfterFirstPaint(QWidget* window, std::function<void()> work);

}  // namespace toolkit
