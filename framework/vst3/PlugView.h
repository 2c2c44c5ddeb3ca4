#pragma once

#include <atomic>

#include "framework/vst3/IPlugVST3.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

// The editor view a VST3 host embeds: it accepts only the platform type "X11EmbedWindowID",
// opens the plug-in's editor in the host's window when attached (a new graphics object each
// time) and closes it when removed. Through the host's run loop (from its IPlugFrame) it
// watches the editor's X connection and runs one timer: each tick is the plug-in's idle tick
// followed by the editor's redraw, so that values set by the idle work are shown at once and
// the host's thread is woken once per frame, not once per timer. The timer runs every 20 ms,
// and every 100 ms once a second has passed in which no tick drew anything and no event came
// (a silent meter at rest): the first tick that draws, or the first event, makes it fast again. The editor's size is fixed by the editor itself;
// its resizes reach the host through IPlugFrame::resizeView.
//
// Lifecycle: made by IPlugVST3::createView with one reference; it holds a reference to the
// adapter while it lives.
//
// Threads: every call and every run-loop callback comes on the host's main thread, the UI
// thread on which VST3 asks hosts to call IPlugView. Every editor of the process lives on that
// one thread, and what editors share is not locked for it: the X error traps (Xlib's handlers
// are process-wide) and the plug-in's process-wide idle work. Two editors attached at once on
// two threads are not supported. Only what cairo or the host reaches from other threads
// regardless is guarded: the font faces, which cairo's process-wide cache frees on whatever
// thread lets them go (IGraphicsResources.cpp).
class PlugView : public Steinberg::IPlugView,
                 public Steinberg::IPlugViewContentScaleSupport,
                 public IPlugVST3::EditorLink
{
public:
  // Milliseconds between two ticks (idle work and redraw) of the plug-in, and at rest: the
  // pace at which a silent meter's display is refreshed.
  static constexpr int kIdleIntervalMs = 20;
  static constexpr int kRestIntervalMs = 100;
  // Quiet ticks after which the editor counts as at rest.
  static constexpr int kTicksBeforeRest = 1000 / kIdleIntervalMs;

  explicit PlugView(IPlugVST3& owner);
  PlugView(const PlugView&) = delete;
  PlugView& operator=(const PlugView&) = delete;

  // ---- FUnknown ----
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // ---- IPlugView ----
  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API removed() override;
  Steinberg::tresult PLUGIN_API onWheel(float distance) override;
  Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
  Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult PLUGIN_API canResize() override;
  Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // ---- IPlugViewContentScaleSupport ----
  Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

  // ---- IPlugVST3::EditorLink ----
  bool ResizeEditor_ui(int width, int height) override;

private:
  // Run-loop callbacks; their references are the view's.
  class EventHandler : public Steinberg::Linux::IEventHandler
  {
  public:
    explicit EventHandler(PlugView& view) : mView(view) {}
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return mView.addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return mView.release(); }
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

  private:
    PlugView& mView;
  };

  class TimerHandler : public Steinberg::Linux::ITimerHandler
  {
  public:
    explicit TimerHandler(PlugView& view) : mView(view) {}
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return mView.addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return mView.release(); }
    void PLUGIN_API onTimer() override;

  private:
    PlugView& mView;
  };

  ~PlugView() override;

  IPlugBase& Plug() const { return *mOwner.GetPlug(); }
  void StartRunLoop();
  void StopRunLoop();
  void OnTick();
  // Registers the timer anew when its interval changes.
  void SetTimerInterval(int ms);
  Steinberg::tresult ForwardKey(bool down, Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers);
  void CurrentSize(Steinberg::ViewRect& rect);

  std::atomic<Steinberg::uint32> mRefCount{1};
  IPlugVST3& mOwner;
  Steinberg::IPlugFrame* mFrame = nullptr;
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  EventHandler mEvents{*this};
  TimerHandler mTimer{*this};
  int mTimerIntervalMs = 0;
  int mQuietTicks = 0;
  bool mAttached = false;
  float mContentScale = 1.f;
};
