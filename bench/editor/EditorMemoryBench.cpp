// What instances and their open editors cost a host's process in resident memory, and how
// long an editor takes to open. In a process of its own per bundle and round, ten instances
// are made through the bundle's VST3 factory, then their editors are opened one after the
// other in X11 windows of one run loop (as a mixing screen full of meters), then closed.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" qv_bench_editor_memory [--instances N] [--rounds R] BUNDLE.vst3...
//
// For each bundle and round: the resident memory each instance after the first adds without
// an editor, each open editor after the first adds, the first editor adds, and what stays of
// the editors' memory after all are closed; the time from createView to the return of
// attached for the first editor and for the second (the first still open). Then the median
// of each figure over the rounds.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRunLoop.h"
#include "HostEffect.h"
#include "HostModule.h"

// Xlib's macros clash with other headers: it comes last.
#include <X11/Xlib.h>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 480;
// The editors' timers draw a few frames before memory is read.
constexpr auto kSettle = std::chrono::milliseconds(300);

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// The process's resident memory in bytes.
double ResidentBytes()
{
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  long size = 0;
  long resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0.0;
}

struct Figures
{
  double perInstance = 0.0;    // MiB each instance after the first adds, no editor open
  double perEditor = 0.0;      // MiB each open editor after the first adds
  double firstEditor = 0.0;    // MiB the first open editor adds
  double afterClose = 0.0;     // MiB above the instances alone once every editor is closed
  double openFirst = 0.0;      // ms
  double openSecond = 0.0;     // ms
};
constexpr int kFigures = 6;

double& Figure(Figures& f, int i)
{
  double* all[kFigures] = {&f.perInstance, &f.perEditor, &f.firstEditor, &f.afterClose, &f.openFirst, &f.openSecond};
  return *all[i];
}

const char* const kFigureNames[kFigures] = {"MiB per further instance, no editor", "MiB per further open editor",
                                           "MiB of the first open editor", "MiB kept after closing every editor",
                                           "ms to open the first editor", "ms to open the second editor"};

struct OpenView
{
  Steinberg::IPlugView* view = nullptr;
  Window parent = 0;
};

// One bundle, one round; false when something failed.
bool RunRound(const std::string& bundle, int instances, Figures& out)
{
  qvhost::HostModule module;
  std::string error;
  if (!module.Load(bundle, error))
  {
    std::fprintf(stderr, "%s: %s\n", bundle.c_str(), error.c_str());
    return false;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display)
  {
    std::fprintf(stderr, "no X display\n");
    return false;
  }
  std::vector<std::unique_ptr<qvhost::HostEffect>> effects;
  double afterFirstInstance = 0.0;
  for (int i = 0; i < instances; ++i)
  {
    auto effect = qvhost::HostEffect::Create(module.Factory(), "qv_bench_editor_memory", error);
    if (!effect || !effect->Prepare(kSampleRate, kBlock, Steinberg::Vst::kSample32, error) ||
        !effect->SetParameterText("GUI Layout", "Dual", error))
    {
      std::fprintf(stderr, "%s: %s\n", bundle.c_str(), error.c_str());
      return false;
    }
    effect->Process(nullptr, nullptr, 0);
    effects.push_back(std::move(effect));
    if (i == 0) afterFirstInstance = ResidentBytes();
  }
  const double instancesOnly = ResidentBytes();

  BenchFrame frame;
  std::vector<OpenView> views;
  double afterFirstEditor = 0.0;
  for (int i = 0; i < instances; ++i)
  {
    const Clock::time_point start = Clock::now();
    OpenView v;
    v.view = effects[static_cast<size_t>(i)]->Controller()->createView("editor");
    if (!v.view)
    {
      std::fprintf(stderr, "%s: no editor view\n", bundle.c_str());
      return false;
    }
    Steinberg::ViewRect size;
    v.view->getSize(&size);
    v.parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                   static_cast<unsigned>(std::max(size.getWidth(), 1)),
                                   static_cast<unsigned>(std::max(size.getHeight(), 1)), 0, 0, 0);
    XMapWindow(display, v.parent);
    XSync(display, False);
    v.view->setFrame(&frame);
    if (v.view->attached(reinterpret_cast<void*>(v.parent), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultTrue)
    {
      std::fprintf(stderr, "%s: the view was not attached\n", bundle.c_str());
      return false;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (i == 0) out.openFirst = ms;
    if (i == 1) out.openSecond = ms;
    views.push_back(v);
    frame.mLoop.RunUntil(Clock::now() + kSettle);
    if (i == 0) afterFirstEditor = ResidentBytes();
  }
  const double editorsOpen = ResidentBytes();

  for (OpenView& v : views)
  {
    v.view->removed();
    v.view->setFrame(nullptr);
    v.view->release();
    XDestroyWindow(display, v.parent);
  }
  XSync(display, False);
  const double editorsClosed = ResidentBytes();
  effects.clear();
  XCloseDisplay(display);

  const double further = static_cast<double>(std::max(instances - 1, 1));
  out.perInstance = MiB(instancesOnly - afterFirstInstance) / further;
  out.perEditor = MiB(editorsOpen - afterFirstEditor) / further;
  out.firstEditor = MiB(afterFirstEditor - instancesOnly);
  out.afterClose = MiB(editorsClosed - instancesOnly);
  return true;
}

// One round of one bundle in a process of its own, so that nothing of an earlier round is
// loaded or decoded.
bool RunRoundInChild(const std::string& bundle, int instances, Figures& out)
{
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    Figures f;
    const bool ok = RunRound(bundle, instances, f) && write(fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  bool ok = pid > 0 && read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
  close(fds[0]);
  int status = 0;
  ok = ok && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ok;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double LoadAverage()
{
  double load = 0.0;
  return getloadavg(&load, 1) == 1 ? load : -1.0;
}
} // namespace

int main(int argc, char** argv)
{
  int instances = 10;
  int rounds = 1;
  std::vector<std::string> bundles;
  for (int i = 1; i < argc; ++i)
  {
    if (std::strcmp(argv[i], "--instances") == 0 && i + 1 < argc)
      instances = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
    else
      bundles.emplace_back(argv[i]);
  }
  if (bundles.empty() || instances < 2 || rounds < 1)
  {
    std::fprintf(stderr, "usage: %s [--instances N>=2] [--rounds R] BUNDLE.vst3...\n", argv[0]);
    return 2;
  }
  int failures = 0;
  // figures[bundle][round]
  std::vector<std::vector<Figures>> figures(bundles.size());
  for (int r = 0; r < rounds; ++r)
  {
    for (size_t b = 0; b < bundles.size(); ++b)
    {
      Figures f;
      if (!RunRoundInChild(bundles[b], instances, f))
      {
        ++failures;
        continue;
      }
      figures[b].push_back(f);
      std::printf("round %d  load %5.2f  instance %5.2f MiB  editor %6.2f MiB  first editor %6.2f MiB  kept %6.2f MiB  "
                  "open %7.1f ms, second %7.1f ms  %s\n",
                  r + 1, LoadAverage(), f.perInstance, f.perEditor, f.firstEditor, f.afterClose, f.openFirst,
                  f.openSecond, bundles[b].c_str());
      std::fflush(stdout);
    }
  }
  for (size_t b = 0; b < bundles.size(); ++b)
  {
    if (figures[b].empty()) continue;
    std::printf("median of %zu rounds, %s:\n", figures[b].size(), bundles[b].c_str());
    for (int i = 0; i < kFigures; ++i)
    {
      std::vector<double> values;
      for (Figures& f : figures[b]) values.push_back(Figure(f, i));
      std::printf("  %-40s %8.2f\n", kFigureNames[i], Median(values));
    }
  }
  return failures == 0 ? 0 : 1;
}
