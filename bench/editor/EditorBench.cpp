// What an open editor costs its host's main thread. For each bundle given, the real editor
// is opened through the bundle's VST3 view in an X11 window, a signal is processed in real
// time by an audio thread of its own, and after a second of warm-up the main thread's CPU
// time (getrusage(RUSAGE_THREAD)) and the pixels the editor puts into its window are counted
// for a fixed time. Each bundle runs in a process of its own, one after the other per case,
// so that two builds are compared side by side on the same machine in one run.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" qv_bench_editor [--seconds N] [--case K] [--rounds R] BUNDLE.vst3...
//
// Cases: the dual layout at scale 1 and 2 (the host's content scale) with a 1 kHz tone whose level sweeps 30 dB up and
// down every 4 s (cases 0 and 1), and the dual layout at scale 1 with a silent input, the
// meter at rest (case 2). --case runs one of them.
//
// The machine's load drifts between runs, and the bundles of one round run back to back:
// --rounds runs every case that many times, the bundles in turn each round, and ends with
// each later bundle's UI CPU as a ratio to the first one's, per round, with their median.

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "BenchRunLoop.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "HostEffect.h"
#include "HostModule.h"

// Xlib's macros clash with other headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace
{
// Pixels the editor sends to the X server, counted where it calls Xlib.
std::atomic<long long> gPixelsPut{0};
std::atomic<long long> gPuts{0};
std::atomic<long long> gSharedPuts{0};

void CountPut(unsigned width, unsigned height)
{
  gPixelsPut += static_cast<long long>(width) * height;
  ++gPuts;
}

// The library's own definition. The executable links a library only when it uses one of its
// symbols, so the one the bundle loaded (libXext for shared memory) is looked up by name too; a
// put that went nowhere would make the figures a lie, so a missing one ends the run.
void* RealFunction(const char* name, const char* library)
{
  void* f = dlsym(RTLD_NEXT, name);
  if (!f)
  {
    if (void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) f = dlsym(lib, name);
  }
  if (!f)
  {
    std::fprintf(stderr, "%s not found in %s\n", name, library);
    std::_Exit(1);
  }
  return f;
}
} // namespace

// The bundle's calls of these resolve to the executable's definitions first (it exports its
// symbols); each forwards to the library's own.
extern "C" __attribute__((visibility("default"))) int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int srcX, int srcY, int dstX, int dstY,
                         unsigned width, unsigned height)
{
  using Fn = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  static const Fn real = reinterpret_cast<Fn>(RealFunction("XPutImage", "libX11.so.6"));
  CountPut(width, height);
  return real(display, d, gc, image, srcX, srcY, dstX, dstY, width, height);
}

extern "C" __attribute__((visibility("default"))) Bool XShmPutImage(Display* display, Drawable d, GC gc, XImage* image, int srcX, int srcY, int dstX,
                             int dstY, unsigned width, unsigned height, Bool sendEvent)
{
  using Fn = Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool);
  static const Fn real = reinterpret_cast<Fn>(RealFunction("XShmPutImage", "libXext.so.6"));
  CountPut(width, height);
  ++gSharedPuts;
  return real(display, d, gc, image, srcX, srcY, dstX, dstY, width, height, sendEvent);
}

namespace
{
using Clock = std::chrono::steady_clock;

struct Case
{
  const char* name;
  float contentScale;
  bool silent;
};

constexpr Case kCases[] = {
  {"dual, scale 1, sweeping tone", 1.f, false},
  {"dual, scale 2, sweeping tone", 2.f, false},
  {"dual, scale 1, silent at rest", 1.f, true},
};

constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 480; // 10 ms

// The calling thread's CPU seconds: in all, and of them in the kernel (system calls).
struct CpuSeconds
{
  double total;
  double system;
};

CpuSeconds ThreadCpuSeconds()
{
  rusage ru{};
  getrusage(RUSAGE_THREAD, &ru);
  const double user = static_cast<double>(ru.ru_utime.tv_sec) + 1e-6 * static_cast<double>(ru.ru_utime.tv_usec);
  const double system = static_cast<double>(ru.ru_stime.tv_sec) + 1e-6 * static_cast<double>(ru.ru_stime.tv_usec);
  return {user + system, system};
}

// Blocks of audio at the pace of a sound card until told to stop.
void RunAudio(qvhost::HostEffect& effect, bool silent, const std::atomic<bool>& stop)
{
  const int nIn = effect.NumInputChannels();
  const int nOut = effect.NumOutputChannels();
  std::vector<std::vector<double>> in(static_cast<size_t>(nIn), std::vector<double>(kBlock));
  std::vector<std::vector<double>> out(static_cast<size_t>(nOut), std::vector<double>(kBlock));
  std::vector<const double*> inPtr;
  std::vector<double*> outPtr;
  for (auto& c : in) inPtr.push_back(c.data());
  for (auto& c : out) outPtr.push_back(c.data());
  long long n = 0;
  Clock::time_point next = Clock::now();
  while (!stop.load(std::memory_order_acquire))
  {
    for (int i = 0; i < kBlock; ++i, ++n)
    {
      const double t = static_cast<double>(n) / kSampleRate;
      // -35 dBFS to -5 dBFS and back every 4 s: the needles keep moving across the scale.
      const double db = -35.0 + 30.0 * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t / 4.0));
      const double v = silent ? 0.0 : std::pow(10.0, db / 20.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * t);
      for (auto& c : in) c[static_cast<size_t>(i)] = v;
    }
    effect.Process(inPtr.data(), outPtr.data(), kBlock);
    next += std::chrono::microseconds(static_cast<long long>(1e6 * kBlock / kSampleRate));
    std::this_thread::sleep_until(next);
  }
}

bool SetParam(qvhost::HostEffect& effect, const char* title, const char* text)
{
  std::string error;
  if (effect.SetParameterText(title, text, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

// One case with one bundle; prints its line and writes the UI CPU share (a double) to
// resultFd. Returns the process's exit status.
int RunCase(const std::string& bundle, const Case& c, double seconds, int resultFd)
{
  qvhost::HostModule module;
  std::string error;
  if (!module.Load(bundle, error))
  {
    std::fprintf(stderr, "%s: %s\n", bundle.c_str(), error.c_str());
    return 1;
  }
  auto effect = qvhost::HostEffect::Create(module.Factory(), "qv_bench_editor", error);
  if (!effect || !effect->Prepare(kSampleRate, kBlock, Steinberg::Vst::kSample32, error))
  {
    std::fprintf(stderr, "%s: %s\n", bundle.c_str(), error.c_str());
    return 1;
  }
  if (!SetParam(*effect, "GUI Layout", "Dual") || !SetParam(*effect, "Meter Mode", "VU")) return 1;
  effect->Process(nullptr, nullptr, 0);

  Display* display = XOpenDisplay(nullptr);
  if (!display)
  {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  Steinberg::IPlugView* view = effect->Controller()->createView("editor");
  if (!view)
  {
    std::fprintf(stderr, "%s: no editor view\n", bundle.c_str());
    return 1;
  }
  // Scale 2 is the host's content scale of a HiDPI screen: twice the pixels of every point.
  Steinberg::IPlugViewContentScaleSupport* scaling = nullptr;
  if (view->queryInterface(Steinberg::IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scaling)) ==
        Steinberg::kResultOk &&
      scaling)
  {
    scaling->setContentScaleFactor(c.contentScale);
    scaling->release();
  }
  Steinberg::ViewRect size;
  view->getSize(&size);
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                            static_cast<unsigned>(std::max(size.getWidth(), 1)),
                                            static_cast<unsigned>(std::max(size.getHeight(), 1)), 0, 0, 0);
  XMapWindow(display, parent);
  XSync(display, False);
  BenchFrame frame;
  view->setFrame(&frame);
  if (view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue)
  {
    std::fprintf(stderr, "%s: the view was not attached\n", bundle.c_str());
    return 1;
  }

  std::atomic<bool> stop{false};
  std::thread audio(RunAudio, std::ref(*effect), c.silent, std::cref(stop));
  frame.mLoop.RunUntil(Clock::now() + std::chrono::seconds(1));

  const long long pixels0 = gPixelsPut.load();
  const long long puts0 = gPuts.load();
  const long long sharedPuts0 = gSharedPuts.load();
  const long wakeups0 = frame.mLoop.Wakeups();
  const CpuSeconds cpu0 = ThreadCpuSeconds();
  const Clock::time_point start = Clock::now();
  frame.mLoop.RunUntil(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const CpuSeconds cpu1 = ThreadCpuSeconds();
  const double cpu = cpu1.total - cpu0.total;
  const double cpuSystem = cpu1.system - cpu0.system;
  const double pixels = static_cast<double>(gPixelsPut.load() - pixels0);
  const double puts = static_cast<double>(gPuts.load() - puts0);
  const long long sharedPuts = gSharedPuts.load() - sharedPuts0;
  const double wakeups = static_cast<double>(frame.mLoop.Wakeups() - wakeups0);

  stop.store(true, std::memory_order_release);
  audio.join();
  view->removed();
  view->setFrame(nullptr);
  view->release();
  effect.reset();
  XDestroyWindow(display, parent);
  XCloseDisplay(display);

  std::printf("%-30s %4dx%-4d  UI CPU %6.2f %% of a core (kernel %5.2f %%)  %9.0f px/s  %6.1f puts/s%s  %5.1f wake-ups/s  %s\n",
              c.name, size.getWidth(), size.getHeight(), 100.0 * cpu / elapsed, 100.0 * cpuSystem / elapsed,
              pixels / elapsed, puts / elapsed,
              sharedPuts > 0 ? " (shm)" : "      ", wakeups / elapsed, bundle.c_str());
  std::fflush(stdout);
  const double share = cpu / elapsed;
  return write(resultFd, &share, sizeof share) == static_cast<ssize_t>(sizeof share) ? 0 : 1;
}

// One case with one bundle in a process of its own, so that each bundle's module state and X
// connection start fresh: its UI CPU share, or a negative value when it failed.
double RunCaseInChild(const std::string& bundle, const Case& c, double seconds)
{
  int fds[2];
  if (pipe(fds) != 0) return -1.0;
  const pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    _exit(RunCase(bundle, c, seconds, fds[1]));
  }
  close(fds[1]);
  double share = -1.0;
  if (pid < 0 || read(fds[0], &share, sizeof share) != static_cast<ssize_t>(sizeof share)) share = -1.0;
  close(fds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) share = -1.0;
  return share;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
} // namespace

int main(int argc, char** argv)
{
  double seconds = 10.0;
  int only = -1;
  int rounds = 1;
  std::vector<std::string> bundles;
  for (int i = 1; i < argc; ++i)
  {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc)
      only = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
    else
      bundles.emplace_back(argv[i]);
  }
  if (bundles.empty() || !(seconds > 0.0) || rounds < 1)
  {
    std::fprintf(stderr, "usage: %s [--seconds N] [--case 0|1|2] [--rounds R] BUNDLE.vst3...\n", argv[0]);
    return 2;
  }
  int failures = 0;
  // shares[case][round][bundle]
  std::vector<std::vector<std::vector<double>>> shares(std::size(kCases));
  for (int r = 0; r < rounds; ++r)
  {
    for (int k = 0; k < static_cast<int>(std::size(kCases)); ++k)
    {
      if (only >= 0 && k != only) continue;
      std::vector<double>& round = shares[static_cast<size_t>(k)].emplace_back();
      for (const std::string& bundle : bundles)
      {
        round.push_back(RunCaseInChild(bundle, kCases[k], seconds));
        if (round.back() < 0.0) ++failures;
      }
    }
  }
  if (rounds > 1 && bundles.size() > 1)
  {
    for (size_t k = 0; k < shares.size(); ++k)
    {
      for (size_t b = 1; b < bundles.size(); ++b)
      {
        std::vector<double> ratios;
        for (const std::vector<double>& round : shares[k])
          if (round[0] > 0.0 && round[b] >= 0.0) ratios.push_back(round[b] / round[0]);
        if (ratios.empty()) continue;
        std::printf("%-30s UI CPU ratio to the first bundle, per round:", kCases[k].name);
        for (double q : ratios) std::printf(" %.2f", q);
        std::printf("  median %.2f  max %.2f  %s\n", Median(ratios), *std::max_element(ratios.begin(), ratios.end()),
                    bundles[b].c_str());
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
