#include "framework/vst3/PlugView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/vst3/KeyFilter.h"
#include "framework/vst3/Vst3Guard.h"

using namespace Steinberg;

namespace Steinberg
{
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
DEF_CLASS_IID(IPlugViewContentScaleSupport)
namespace Linux
{
DEF_CLASS_IID(IRunLoop)
DEF_CLASS_IID(IEventHandler)
DEF_CLASS_IID(ITimerHandler)
} // namespace Linux
} // namespace Steinberg

PlugView::PlugView(IPlugVST3& owner) : mOwner(owner) { mOwner.addRef(); }

PlugView::~PlugView()
{
  if (mAttached) removed();
  setFrame(nullptr);
  mOwner.release();
}

tresult PLUGIN_API PlugView::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugView::iid))
  {
    *obj = static_cast<IPlugView*>(this);
    addRef();
    return kResultOk;
  }
  if (FUnknownPrivate::iidEqual(iid, IPlugViewContentScaleSupport::iid))
  {
    *obj = static_cast<IPlugViewContentScaleSupport*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API PlugView::addRef() { return ++mRefCount; }

uint32 PLUGIN_API PlugView::release()
{
  const uint32 count = --mRefCount;
  if (count == 0) delete this;
  return count;
}

tresult PLUGIN_API PlugView::isPlatformTypeSupported(FIDString type)
{
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PlugView::attached(void* parent, FIDString type)
{
  return qv::vst3::Guarded([&] {
    // The editor lives inside the host's window: no parent is as wrong as an unknown one.
    if (!parent || isPlatformTypeSupported(type) != kResultTrue || mAttached || !Plug().HasUI()) return kResultFalse;
    // One editor per instance: another view of it holds the open one.
    if (IEditorGraphics* open = Plug().GetEditorGraphics(); open && open->IsWindowOpen()) return kResultFalse;
    if (IEditorGraphics* graphics = Plug().CreateGraphics()) graphics->SetScreenScale(mContentScale);
    if (!Plug().OpenWindow(parent) || !Plug().GetUI())
    {
      // A parent window that does not exist or a drawing surface that could not be made
      // fails this attach only: the layout took it for an editor that can never draw.
      Plug().CloseWindow();
      Plug().SetHasUI(true);
      return kResultFalse;
    }
    mAttached = true;
    mOwner.SetEditorLink_ui(this);
    StartRunLoop();
    return kResultTrue;
  });
}

tresult PLUGIN_API PlugView::removed()
{
  if (!mAttached) return kResultFalse;
  StopRunLoop();
  mOwner.SetEditorLink_ui(nullptr);
  Plug().CloseWindow();
  mAttached = false;
  return kResultOk;
}

tresult PLUGIN_API PlugView::onWheel(float /*distance*/)
{
  // The wheel arrives through the editor's own window events.
  return kResultFalse;
}

tresult PlugView::ForwardKey(bool down, char16 key, int16 keyCode, int16 modifiers)
{
  // Keys reach only an editor that can draw.
  IEditorGraphics* graphics = Plug().GetUI() ? Plug().GetEditorGraphics() : nullptr;
  if (!graphics) return kResultFalse;
  qv::vst3::EditorKeyPress translated;
  if (!qv::vst3::FilterKeyForEditor(Plug().GetHost(), key, keyCode, modifiers, translated)) return kResultFalse;
  // The command modifier is the Control key on Linux.
  const IKeyPress press(translated.utf8.c_str(), translated.vk, translated.shift, translated.command, translated.option);
  const float x = graphics->GetMouseX();
  const float y = graphics->GetMouseY();
  const bool handled = down ? graphics->OnKeyDown(x, y, press) : graphics->OnKeyUp(x, y, press);
  return handled ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PlugView::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
  return qv::vst3::Guarded([&] { return ForwardKey(true, key, keyCode, modifiers); });
}

tresult PLUGIN_API PlugView::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
  return qv::vst3::Guarded([&] { return ForwardKey(false, key, keyCode, modifiers); });
}

void PlugView::CurrentSize(ViewRect& rect)
{
  // The editor object knows its size. Before the view is attached one is made only to ask
  // it, so that the editor opened later reflects the plug-in's state at that time.
  const bool temporary = !Plug().GetEditorGraphics();
  IEditorGraphics* graphics = Plug().HasUI() ? Plug().CreateGraphics() : nullptr;
  int w = 0;
  int h = 0;
  if (graphics)
  {
    graphics->SetScreenScale(mContentScale);
    w = graphics->WindowWidthPx();
    h = graphics->WindowHeightPx();
    if (temporary) Plug().CloseWindow();
  }
  else
  {
    w = static_cast<int>(static_cast<float>(Plug().GetEditorWidth()) * mContentScale + 0.5f);
    h = static_cast<int>(static_cast<float>(Plug().GetEditorHeight()) * mContentScale + 0.5f);
  }
  rect = ViewRect(0, 0, w, h);
}

tresult PLUGIN_API PlugView::getSize(ViewRect* size)
{
  if (!size) return kInvalidArgument;
  CurrentSize(*size);
  return kResultOk;
}

tresult PLUGIN_API PlugView::onSize(ViewRect* newSize)
{
  // The size is the editor's own; the host only confirms it.
  return newSize ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API PlugView::onFocus(TBool /*state*/) { return kResultOk; }

tresult PLUGIN_API PlugView::setFrame(IPlugFrame* frame)
{
  if (frame == mFrame) return kResultTrue;
  StopRunLoop();
  mFrame = frame;
  if (mAttached) StartRunLoop();
  return kResultTrue;
}

tresult PLUGIN_API PlugView::canResize() { return kResultFalse; }

tresult PLUGIN_API PlugView::checkSizeConstraint(ViewRect* rect)
{
  if (!rect) return kInvalidArgument;
  CurrentSize(*rect);
  return kResultTrue;
}

tresult PLUGIN_API PlugView::setContentScaleFactor(ScaleFactor factor)
{
  // Nothing could draw at a scale beyond the editor's limits; the editor clamps a finite one.
  if (!(factor > 0.f) || !std::isfinite(factor)) return kResultFalse;
  mContentScale = factor;
  if (IEditorGraphics* graphics = Plug().GetEditorGraphics()) graphics->SetScreenScale(factor);
  return kResultTrue;
}

bool PlugView::ResizeEditor_ui(int width, int height)
{
  if (!mFrame) return false;
  ViewRect rect(0, 0, width, height);
  return mFrame->resizeView(this, &rect) == kResultTrue;
}

void PlugView::StartRunLoop()
{
  IEditorGraphics* graphics = Plug().GetEditorGraphics();
  if (!mFrame || mRunLoop || !graphics) return;
  Linux::IRunLoop* runLoop = nullptr;
  if (mFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) != kResultOk || !runLoop) return;
  mRunLoop = runLoop;
  const int fd = graphics->GetEventFD();
  if (fd >= 0) mRunLoop->registerEventHandler(&mEvents, fd);
  mQuietTicks = 0;
  mTimerIntervalMs = kIdleIntervalMs;
  mRunLoop->registerTimer(&mTimer, static_cast<Linux::TimerInterval>(mTimerIntervalMs));
}

void PlugView::StopRunLoop()
{
  if (!mRunLoop) return;
  mRunLoop->unregisterEventHandler(&mEvents);
  mRunLoop->unregisterTimer(&mTimer);
  mTimerIntervalMs = 0;
  mRunLoop->release();
  mRunLoop = nullptr;
}

void PlugView::OnTick()
{
  Plug().OnIdleTick_ui();
  // The idle work may have closed the editor.
  IEditorGraphics* graphics = Plug().GetEditorGraphics();
  const bool busy = graphics && graphics->OnRedrawTimer();
  if (busy)
    mQuietTicks = 0;
  else if (mQuietTicks < kTicksBeforeRest)
    ++mQuietTicks;
  SetTimerInterval(mQuietTicks >= kTicksBeforeRest ? kRestIntervalMs : kIdleIntervalMs);
}

void PlugView::SetTimerInterval(int ms)
{
  if (!mRunLoop || ms == mTimerIntervalMs) return;
  mRunLoop->unregisterTimer(&mTimer);
  mTimerIntervalMs = ms;
  mRunLoop->registerTimer(&mTimer, static_cast<Linux::TimerInterval>(ms));
}

tresult PLUGIN_API PlugView::EventHandler::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::IEventHandler::iid))
  {
    *obj = this;
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

void PLUGIN_API PlugView::EventHandler::onFDIsSet(Linux::FileDescriptor /*fd*/)
{
  try
  {
    IEditorGraphics* graphics = mView.Plug().GetEditorGraphics();
    if (graphics) graphics->ProcessPlatformEvents();
    // A lost connection stays readable for ever: the host stops watching it.
    if (graphics && graphics->GetEventFD() < 0 && mView.mRunLoop) mView.mRunLoop->unregisterEventHandler(this);
    mView.mQuietTicks = 0;
    mView.SetTimerInterval(kIdleIntervalMs);
  }
  catch (...)
  {
    // Nothing may leave through the host's run loop.
  }
}

tresult PLUGIN_API PlugView::TimerHandler::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::ITimerHandler::iid))
  {
    *obj = this;
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

void PLUGIN_API PlugView::TimerHandler::onTimer()
{
  try
  {
    mView.OnTick();
  }
  catch (...)
  {
    // Nothing may leave through the host's run loop.
  }
}
