// A host unloads the module (ModuleExit, dlclose) once its last instance is gone, while
// cairo's process-wide cache may still hold the scaled fonts the editor drew with, and
// through them the editor's font faces. The host's own text pushes them out later.
#ifdef QV_BUNDLE_HAS_EDITOR
#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <poll.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "HostEffect.h"
#include "HostModule.h"
#include "pluginterfaces/gui/iplugview.h"

// Xlib's macros (None, Bool, ...) clash with other headers: it comes last.
#include "tests/graphics/x11/X11Suite.h"

using namespace Steinberg;

namespace
{
using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryFunc = IPluginFactory* (*)();

// The host's run loop and the frame that offers it: the editor draws from its timer.
class HostFrame : public IPlugFrame, public Linux::IRunLoop
{
public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    {
      *obj = static_cast<Linux::IRunLoop*>(this);
      return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
      *obj = static_cast<IPlugFrame*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* rect) override { return view->onSize(rect); }
  tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
  {
    mHandlers.emplace_back(handler, fd);
    return kResultTrue;
  }
  tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
  {
    std::erase_if(mHandlers, [handler](const auto& h) { return h.first == handler; });
    return kResultTrue;
  }
  tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
  {
    mTimers.push_back(handler);
    return kResultTrue;
  }
  tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
  {
    std::erase(mTimers, handler);
    return kResultTrue;
  }

  void RunOnce()
  {
    for (auto [handler, fd] : std::vector(mHandlers))
    {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) handler->onFDIsSet(fd);
    }
    for (Linux::ITimerHandler* timer : std::vector(mTimers)) timer->onTimer();
  }

private:
  std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> mHandlers;
  std::vector<Linux::ITimerHandler*> mTimers;
};

// Loads the module as a host does (no RTLD_NODELETE), opens the editor in a window of ours
// until it has drawn, closes everything and unloads the module. 0 when all of it went well.
int OpenEditorAndUnload(Display* display, const std::string& so)
{
  void* module = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return 10;
  auto entry = reinterpret_cast<ModuleEntryFunc>(dlsym(module, "ModuleEntry"));
  auto exitModule = reinterpret_cast<ModuleExitFunc>(dlsym(module, "ModuleExit"));
  auto getFactory = reinterpret_cast<GetFactoryFunc>(dlsym(module, "GetPluginFactory"));
  if (!entry || !exitModule || !getFactory || !entry(module)) return 11;
  IPluginFactory* factory = getFactory();
  if (!factory) return 12;

  const int screen = DefaultScreen(display);
  const Window parent = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 944, 308, 0,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  XMapWindow(display, parent);
  XSync(display, False);
  int status = 0;
  {
    std::string error;
    auto effect = qvhost::HostEffect::Create(factory, "qvhost test", error);
    IPlugView* view = effect ? effect->Controller()->createView(Vst::ViewType::kEditor) : nullptr;
    HostFrame frame;
    if (view && view->setFrame(&frame) == kResultOk &&
        view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) == kResultTrue)
    {
      for (int i = 0; i < 5; ++i)
      {
        XSync(display, False);
        frame.RunOnce();
      }
      view->removed();
    }
    else
    {
      status = 13;
    }
    if (view)
    {
      view->setFrame(nullptr);
      view->release();
    }
  }
  XDestroyWindow(display, parent);
  XSync(display, False);
  factory->release();
  exitModule();
  dlclose(module);
  return status;
}

void DoneLibrary(void* library)
{
  FT_Done_FreeType(static_cast<FT_Library>(library));
}

// The host's own text at 300 sizes: each size is a scaled font, and each one let go pushes
// the oldest of the few hundred that cairo keeps out of its cache.
int DrawHostText(const std::string& fontFile)
{
  static const cairo_user_data_key_t kLibraryKey{};
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 20;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) return 21;
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(fontFace, &kLibraryKey, library, DoneLibrary) != CAIRO_STATUS_SUCCESS) return 22;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, fontFace);
  for (int size = 1; size <= 300; ++size)
  {
    cairo_set_font_size(cr, 4.0 + 0.25 * size);
    cairo_move_to(cr, 0, 32);
    cairo_show_text(cr, "Host");
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_font_face_destroy(fontFace);
  return 0;
}
} // namespace

class Unload : public X11Suite
{
};

TEST_F(Unload, TheHostsTextAfterTheModuleIsUnloadedDrawsSafely)
{
  if (!sDisplay) GTEST_SKIP() << "no X display";
  // In a process of its own: the other tests keep the module loaded for good.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
    {
      int status = OpenEditorAndUnload(sDisplay, qvhost::HostModule::SharedObjectPath(QV_BUNDLE_PATH));
      if (status == 0) status = DrawHostText(std::string(QV_BUNDLE_PATH) + "/Contents/Resources/verdana.ttf");
      std::exit(status);
    },
    ::testing::ExitedWithCode(0), "");
}
#endif
