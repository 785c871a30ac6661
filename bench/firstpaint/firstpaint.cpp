// firstpaint: a program's start as its user sees it, from the process start
// to the first paint of its first window, beside an empty Qt window of the
// same size started the same way, in interleaved rounds.
//
//   firstpaint [--rounds N] [--verbose] [--label TEXT] [--anchor PROGRAM] -- COMMAND [ARG...]
//
// It starts an X server of its own (Xvfb) and watches it: a window mapped on
// the root, then the first damage to that window after the map, which is the
// program's first picture reaching the screen. Each round runs the command
// and the anchor once each, in turns that alternate, and ends both at their
// first paint. It prints the medians of both, their ratio and the load.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 60000;

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "firstpaint: %s\n", what.c_str());
  std::exit(1);
}

// An X server of our own, so that no other program's windows are seen.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) fail("no pipe");
    pid_ = fork();
    if (pid_ < 0) fail("cannot fork");
    if (pid_ == 0) {
      // Ends with us, however we end.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1920x1080x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) fail("Xvfb did not start (is the package xvfb installed?)");
    display_ = ":" + number;
  }
  ~XServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Start {
  double mapped = 0;   // ms from the process start to its first window mapped
  double painted = 0;  // ms from the process start to the first damage after that
  int width = 0, height = 0;
};

class Watcher {
 public:
  explicit Watcher(const std::string& display) {
    c_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c_)) fail("cannot reach the X server " + display);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!ext || !ext->present) fail("the X server has no DAMAGE extension");
    damageEvent_ = ext->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  ~Watcher() { xcb_disconnect(c_); }
  void setVerbose(bool on) { verbose_ = on; }

  // Runs argv until its first paint, then ends it (and whatever it started).
  std::optional<Start> run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
      execvp(args[0], args.data());
      std::fprintf(stderr, "firstpaint: cannot run %s: %s\n", args[0], std::strerror(errno));
      _exit(127);
    }
    setpgid(pid, pid);

    std::optional<Start> result;
    Start s;
    xcb_window_t first = XCB_NONE;
    std::map<xcb_window_t, std::pair<int, int>> sizes;
    bool exited = false;
    while (!result && !exited && nowMs() - t0 < kTimeoutMs) {
      xcb_generic_event_t* e = waitForEvent(100);
      if (!e) {
        exited = waitpid(pid, nullptr, WNOHANG) == pid;
        continue;
      }
      const uint8_t type = e->response_type & 0x7f;
      if (type == XCB_CREATE_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
        if (ev->parent == root_) {
          // Watched from its creation, so no paint can come before the watch.
          xcb_damage_create(c_, xcb_generate_id(c_), ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
          xcb_flush(c_);
          sizes[ev->window] = {ev->width, ev->height};
          live_.insert(ev->window);
        }
      } else if (type == XCB_CONFIGURE_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        if (sizes.count(ev->window)) sizes[ev->window] = {ev->width, ev->height};
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (first == XCB_NONE && sizes.count(ev->window) && !ev->override_redirect) {
          first = ev->window;
          s.mapped = nowMs() - t0;
          s.width = sizes[first].first;
          s.height = sizes[first].second;
        }
      } else if (type == XCB_DESTROY_NOTIFY) {
        live_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window);
      } else if (type == damageEvent_) {
        const auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
        if (first != XCB_NONE && ev->drawable == first) {
          s.painted = nowMs() - t0;
          result = s;
          if (verbose_)
            std::fprintf(stderr, "%s: mapped %.1f ms, painted %.1f ms, %dx%d, damage %dx%d at %d,%d\n", args[0], s.mapped,
                         s.painted, s.width, s.height, ev->area.width, ev->area.height, ev->area.x, ev->area.y);
        }
      }
      free(e);
    }
    if (!result) std::fprintf(stderr, "firstpaint: %s %s\n", args[0], exited ? "ended before it painted" : "never painted");
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    settle();
    return result;
  }

 private:
  xcb_generic_event_t* waitForEvent(int ms) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) return e;
    pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
    poll(&p, 1, ms);
    if (xcb_connection_has_error(c_)) fail("lost the X server");
    return xcb_poll_for_event(c_);
  }

  // Waits until every window of the ended program is gone, so that the next
  // round starts on an empty screen.
  void settle() {
    const double t0 = nowMs();
    while (!live_.empty() && nowMs() - t0 < 5000) {
      xcb_generic_event_t* e = waitForEvent(50);
      if (!e) continue;
      if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
        live_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window);
      free(e);
    }
    live_.clear();
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  uint8_t damageEvent_;
  std::set<xcb_window_t> live_;
  bool verbose_ = false;
};

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

std::string load() {
  FILE* f = std::fopen("/proc/loadavg", "r");
  char line[128] = {};
  if (f) {
    if (!std::fgets(line, sizeof line, f)) line[0] = 0;
    std::fclose(f);
  }
  std::string s(line);
  // The three averages only.
  size_t cut = 0;
  for (int i = 0; i < 3 && cut != std::string::npos; ++i) cut = s.find(' ', cut + 1);
  return s.substr(0, cut);
}

std::string siblingOf(const char* self, const std::string& name) {
  std::string path(self);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

void usage() {
  std::fprintf(stderr, "usage: firstpaint [--rounds N] [--verbose] [--label TEXT] [--anchor PROGRAM] -- COMMAND [ARG...]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20;
  bool verbose = false;
  std::string label, anchor = siblingOf(argv[0], "emptywindow");
  std::vector<std::string> command;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--label" && i + 1 < argc) {
      label = argv[++i];
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--anchor" && i + 1 < argc) {
      anchor = argv[++i];
    } else if (a == "--") {
      command.assign(argv + i + 1, argv + argc);
      break;
    } else {
      usage();
    }
  }
  if (command.empty()) usage();
  if (label.empty()) label = command.front().substr(command.front().rfind('/') + 1);

  XServer server;
  setenv("DISPLAY", server.display().c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  // Qt wants a runtime folder; one of our own, the same for every run.
  struct RuntimeFolder {
    char path[32] = "/tmp/firstpaint-XXXXXX";
    bool made = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(path);
    ~RuntimeFolder() {
      if (made) rmdir(path);
    }
  } runtime;
  if (runtime.made) setenv("XDG_RUNTIME_DIR", runtime.path, 1);
  Watcher watcher(server.display());
  watcher.setVerbose(verbose);

  const std::string loadBefore = load();
  std::vector<double> target, empty, ratios, targetMapped, emptyMapped;
  std::string size;
  auto runTarget = [&]() -> bool {
    const std::optional<Start> s = watcher.run(command);
    if (!s) return false;
    size = std::to_string(s->width) + "x" + std::to_string(s->height);
    target.push_back(s->painted);
    targetMapped.push_back(s->mapped);
    return true;
  };
  auto runAnchor = [&]() -> bool {
    const std::optional<Start> s = watcher.run({anchor, size});
    if (!s) return false;
    empty.push_back(s->painted);
    emptyMapped.push_back(s->mapped);
    return true;
  };
  // One round of each first, unmeasured: files into the page cache, and the
  // size the anchor takes.
  if (!runTarget() || !runAnchor()) return 1;
  target.clear();
  targetMapped.clear();
  empty.clear();
  emptyMapped.clear();
  for (int r = 0; r < rounds; ++r) {
    const bool ok = r % 2 == 0 ? runTarget() && runAnchor() : runAnchor() && runTarget();
    if (!ok) return 1;
    ratios.push_back(target.back() / empty.back());
  }

  const double t = quantile(target, 0.5), e = quantile(empty, 0.5);
  const std::string anchorName = anchor.substr(anchor.rfind('/') + 1);
  const std::string anchorText = anchorName == "emptywindow" ? "empty Qt window" : anchorName;
  std::printf("%s: start to first paint %.1f ms (quartiles %.1f-%.1f, mapped at %.1f); "
              "anchor, %s %s: %.1f ms (quartiles %.1f-%.1f, mapped at %.1f); "
              "ratio %.2f (median of rounds %.2f); %d rounds; load %s -> %s\n",
              label.c_str(), t, quantile(target, 0.25), quantile(target, 0.75), quantile(targetMapped, 0.5),
              anchorText.c_str(), size.c_str(), e, quantile(empty, 0.25), quantile(empty, 0.75), quantile(emptyMapped, 0.5), t / e, quantile(ratios, 0.5), rounds,
              loadBefore.c_str(), load().c_str());
  std::fflush(stdout);
  return 0;
}
