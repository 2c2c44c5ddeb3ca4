// The product's track label typed as a user types it in a real X server, on keyboards of other
// scripts: what is stored in the saved state, and what is drawn. Skipped without a display;
// CTest runs this suite under xvfb-run.

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/IVEditableTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/PlugEditorActions.h"
#include "framework/platform/IGraphicsX11.h"
#include "framework/plug/IByteChunk.h"
#include "tests/graphics/x11/X11Suite.h"

// Xlib's macros (None, Bool, ...) clash with other headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
class X11TrackLabelTest : public X11Suite
{
protected:
  void SetUp() override
  {
    d = sDisplay;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!d) GTEST_SKIP() << "no X display";
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) GTEST_SKIP() << "the X server cannot type keys";
    char folder[] = "/tmp/qv-x11-label-XXXXXX";
    mDataHome = mkdtemp(folder);
    setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
    plug = std::make_unique<Quarvel2>();
    plug->OnParamReset(kReset);
    plug->mMakeGraphicsFunc = [this] {
      return CreateEditorGraphics(*plug, [](IEditorDelegate& dlg, int w, int h, int fps, float s) {
        auto* g = new IGraphicsX11(dlg, w, h, fps, s);
        g->SetResourcePath(QV_BUNDLE_PATH "/Contents/Resources");
        return static_cast<IGraphics*>(g);
      });
    };
    plug->mLayoutFunc = [this](IGraphics* g) { LayoutEditor(*plug, g, BuildCommonControls); };
    InstallEditorActions(*plug);
    parent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1200, 800, 0, 0, 0);
    XMapWindow(d, parent);
    XSync(d, False);
    ASSERT_NE(plug->OpenWindow(reinterpret_cast<void*>(parent)), nullptr);
    g = static_cast<IGraphicsX11*>(plug->GetUI());
    label = dynamic_cast<IVEditableTextControlQx*>(g->GetControl(plug->mCommonControlIdx.mTrackLabelControlIdx));
    ASSERT_NE(label, nullptr);
  }

  void TearDown() override
  {
    if (!d || mDataHome.empty()) return;
    plug->CloseWindow();
    plug.reset();
    XDestroyWindow(d, parent);
    XSync(d, False);
    std::filesystem::remove_all(mDataHome);
  }

  // Runs the host's loop for the editor until done() holds (a bound catches a hang).
  void Until(const std::function<bool()>& done, int maxRounds = 250)
  {
    XSync(d, False);
    for (int i = 0; i < maxRounds && !done(); ++i)
    {
      pollfd p{g->GetEventFD(), POLLIN, 0};
      if (poll(&p, 1, 20) > 0) g->ProcessPlatformEvents();
      plug->OnIdle();
      g->OnRedrawTimer();
    }
  }

  // A click on the label opens its entry; each key code is typed, then Return.
  void TypeLabel(const std::vector<KeyCode>& codes)
  {
    const float s = g->GetTotalScale();
    const IRECT& r = label->GetRECT();
    for (int type : {ButtonPress, ButtonRelease})
    {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.display = d;
      e.xbutton.window = g->GetWindowID();
      e.xbutton.root = DefaultRootWindow(d);
      e.xbutton.time = mTime += 1000;
      e.xbutton.x = static_cast<int>(r.MW() * s);
      e.xbutton.y = static_cast<int>(r.MH() * s);
      e.xbutton.button = Button1;
      e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      e.xbutton.same_screen = True;
      XSendEvent(d, g->GetWindowID(), False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    Until([this] { return g->GetControlInTextEntry() == label; });
    ASSERT_EQ(g->GetControlInTextEntry(), label);
    std::vector<KeyCode> keys = codes;
    keys.push_back(XKeysymToKeycode(d, XK_Return));
    for (KeyCode code : keys)
    {
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
    }
    Until([this] { return g->GetControlInTextEntry() == nullptr; });
    ASSERT_EQ(g->GetControlInTextEntry(), nullptr);
    // The label's new text is drawn at the next frames.
    Until([] { return false; }, 3);
  }

  // The label's field as drawn in the window: device pixels, row by row.
  std::vector<unsigned long> Field()
  {
    const IRECT px = label->GetRECT().GetScaledPixelAligned(g->GetTotalScale());
    const int w = static_cast<int>(px.W()), h = static_cast<int>(px.H());
    XImage* image = XGetImage(d, g->GetWindowID(), static_cast<int>(px.L), static_cast<int>(px.T),
                              static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image) return pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFul);
    XDestroyImage(image);
    return pixels;
  }

  // The label a fresh instance restores from the state this one saves.
  std::string RestoredLabel()
  {
    IByteChunk chunk;
    EXPECT_TRUE(plug->SerializeState(chunk));
    Quarvel2 other;
    EXPECT_GT(other.UnserializeState(chunk, 0), 0);
    return other.GetTrackLabel();
  }

  Display* d = nullptr;
  Window parent = 0;
  std::string mDataHome;
  std::unique_ptr<Quarvel2> plug;
  IGraphicsX11* g = nullptr;
  IVEditableTextControlQx* label = nullptr;
  Time mTime = 1000;
};
} // namespace

// Each keyboard's letters land in the label and the saved state as UTF-8, and are drawn: a
// letter changes the field's picture, also after one the bundled font lacks. The label keeps
// sixteen characters, whole.
TEST_F(X11TrackLabelTest, LettersOfOtherKeyboardsAreStoredAndDrawn)
{
  const SpareKeys keys(d, {XK_ccaron, XK_Cyrillic_zhe, XK_Greek_alpha, XK_EuroSign, 0x1006F22, XK_zcaron, XK_a});
  for (size_t i = 0; i < 7; ++i) ASSERT_NE(keys.Code(i), 0);
  const KeyCode c = keys.Code(0), zhe = keys.Code(1), alpha = keys.Code(2), euro = keys.Code(3), han = keys.Code(4),
                z = keys.Code(5), a = keys.Code(6);
  struct Case
  {
    const char* name;
    std::vector<KeyCode> typed;
    const char* label;
  };
  const Case cases[] = {
    {"Czech, Russian, Greek, German", {c, zhe, alpha, euro}, "\u010d\u0436\u03b1\u20ac"},
    {"one letter less", {c, zhe, alpha}, "\u010d\u0436\u03b1"},
    {"a letter the font lacks", {z, han}, "\u017e\u6f22"},
    {"a letter after it", {z, han, a}, "\u017e\u6f22a"},
    {"seventeen letters of two and three bytes",
     {zhe, zhe, zhe, zhe, zhe, zhe, zhe, zhe, zhe, zhe, euro, euro, euro, euro, euro, euro, euro},
     "\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac"},
  };
  std::vector<std::vector<unsigned long>> drawn{Field()};
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.name);
    TypeLabel(k.typed);
    EXPECT_STREQ(label->GetStr(), k.label);
    EXPECT_EQ(plug->GetTrackLabel(), k.label);
    EXPECT_EQ(RestoredLabel(), k.label);
    drawn.push_back(Field());
    ASSERT_FALSE(drawn.back().empty());
    for (size_t i = 0; i + 1 < drawn.size(); ++i)
      EXPECT_TRUE(drawn[i] != drawn.back()) << "the same picture as before case " << i;
  }
}
