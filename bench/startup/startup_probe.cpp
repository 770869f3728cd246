// Starts a program and watches the X server for its first top-level window: prints the
// milliseconds from launch to the window's map and to its first paint (the first damage of its
// contents, through the DAMAGE extension), and the resident memory once shown; then ends the
// program by its process id.
//
// usage: startup_probe SETTLE_MS TIMEOUT_MS COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Windows come and go while the program starts; a request about one that is already gone is
// not an error worth stopping for.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void EndProcess(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SETTLE_MS TIMEOUT_MS COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  const int settleMs = std::atoi(argv[1]);
  const double timeoutMs = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }

  // Damage is watched from each top-level window's creation, so no early paint is missed.
  std::set<Window> created;
  Window shown = 0;
  double mapMs = -1, paintMs = -1;
  const int fd = ConnectionNumber(display);
  while (paintMs < 0 && NowMs() - start < timeoutMs) {
    if (XPending(display) == 0) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 5);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      created.insert(event.xcreatewindow.window);
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify && shown == 0 && created.count(event.xmap.window) != 0) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width > 64) {
        shown = event.xmap.window;
        mapMs = NowMs() - start;
      }
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
      if (shown != 0 && damage->drawable == shown) paintMs = NowMs() - start;
      XDamageSubtract(display, damage->damage, None, None);
    }
  }
  usleep(settleMs * 1000);
  const long rss = ResidentKiB(pid);
  EndProcess(pid);
  XCloseDisplay(display);
  if (paintMs < 0) {
    std::fprintf(stderr, "no painted window within %.0f ms\n", timeoutMs);
    return 1;
  }
  std::printf("%.2f %.2f %ld\n", mapMs, paintMs, rss);
  return 0;
}
