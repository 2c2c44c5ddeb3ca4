#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "metering/NeedleScaleTable.h"
#include "tools/bitmaps/BitmapManifest.h"
#include "tools/bitmaps/DialGeometry.h"

namespace
{
struct Pixel
{
  double a;
  double r;
  double g;
  double b;
  double Luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// A PNG read back through cairo.
class Png
{
public:
  explicit Png(const std::filesystem::path& file) : mSurface(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(mSurface); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool Ok() const { return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(mSurface); }
  int Height() const { return cairo_image_surface_get_height(mSurface); }

  // Colour without premultiplication; x and y in pixels, rounded to the nearest.
  Pixel At(double x, double y) const
  {
    const int px = std::clamp(static_cast<int>(x), 0, Width() - 1);
    const int py = std::clamp(static_cast<int>(y), 0, Height() - 1);
    const unsigned char* row = cairo_image_surface_get_data(mSurface) + py * cairo_image_surface_get_stride(mSurface);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[px];
    const double a = ((v >> 24) & 0xff) / 255.0;
    auto channel = [&](int shift) { return a > 0.0 ? ((v >> shift) & 0xff) / 255.0 / a : 0.0; };
    return {a, channel(16), channel(8), channel(0)};
  }

private:
  cairo_surface_t* mSurface;
};

std::string AtScale(const std::string& name, int scale)
{
  return scale == 1 ? name : name.substr(0, name.rfind('.')) + "@2x.png";
}

NeedleScaleTable MakeTable(std::span<const ScalePoint> points)
{
  NeedleScaleTable table;
  for (const ScalePoint& p : points) AddScalePoint(table, p.level, p.position);
  return table;
}

// Reads the folder that the build's run of the generator wrote (the one copied into the bundle).
class BitmapGeneratorTest : public ::testing::Test
{
protected:
  static std::filesystem::path File(const std::string& name, int scale = 1)
  {
    return std::filesystem::path(QV_GENERATED_BITMAPS_DIR) / AtScale(name, scale);
  }
};

const char* const kThemeNamesWhite[] = {
  "tadouble01.png",    "tasingle01.png",        "bg01.png",      "bgppm01.png",        "bgppmebu01.png",
  "bgvu01.png",        "peakled01.png",         "current01.png", "max01.png",          "metermode01.png",
  "needleghost01.png", "needle01.png",          "frame01.png",   "frame01_add.png",    "processingmode01.png",
  "processingmode011.png", "onoff01.png",       "redneedlemode01.png", "pregain01.png", "linkgain01.png",
  "gainmatch01.png",
};

const char* const kSharedNames[] = {
  "layout.png",       "themes.png",        "value.png",          "menu01.png",
  "prev01.png",       "next01.png",        "iconupdateavailable.png", "setup_button.png",
  "cfgpage.png",      "metermodeconfig.png", "LEDpeakmodeconfig.png", "dawsyncmode.png",
  "button_resize.png",
};

// In a theme's names the digits 01 become the theme's; in "processingmode011.png" those
// before the last 1, in "frame01_add.png" those before the underscore.
std::string ForTheme(const std::string& white, int theme)
{
  std::string name = white;
  name.replace(name.find("01"), 2, "0" + std::to_string(theme + 1));
  return name;
}
} // namespace

TEST_F(BitmapGeneratorTest, ManifestHoldsEveryNameTheEditorLoadsOnce)
{
  std::set<std::string> expected(std::begin(kSharedNames), std::end(kSharedNames));
  for (int t = 0; t < 5; ++t)
    for (const char* white : kThemeNamesWhite) expected.insert(ForTheme(white, t));

  std::set<std::string> names;
  for (const BitmapEntry& e : BitmapManifest()) EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
  EXPECT_EQ(names, expected);
}

TEST_F(BitmapGeneratorTest, EveryEntryIsWrittenAtOneAndTwiceTheSizeWithWholeFrames)
{
  for (const BitmapEntry& e : BitmapManifest())
  {
    SCOPED_TRACE(e.name);
    const Png one(File(e.name, 1));
    const Png two(File(e.name, 2));
    ASSERT_TRUE(one.Ok());
    ASSERT_TRUE(two.Ok());
    EXPECT_EQ(one.Width(), e.Width());
    EXPECT_EQ(one.Height(), e.Height());
    EXPECT_EQ(two.Width(), 2 * one.Width());
    EXPECT_EQ(two.Height(), 2 * one.Height());
    // The editor cuts frames from the file by integer division.
    const int along = e.framesSideBySide ? one.Width() : one.Height();
    EXPECT_EQ(along % e.frames, 0);
    EXPECT_EQ(along / e.frames, e.framesSideBySide ? e.frameWidth : e.frameHeight);
  }
}

TEST_F(BitmapGeneratorTest, FixedPicturesFitInsideTheEditorWhereTheyArePlaced)
{
  for (const BitmapEntry& e : BitmapManifest())
  {
    // Needles turn about their centre and are clipped by the editor.
    if (e.name.starts_with("needle")) continue;
    SCOPED_TRACE(e.name);
    EXPECT_GE(e.x, 0);
    EXPECT_GE(e.y, 0);
    EXPECT_LE(e.x + e.frameWidth, 944);
    EXPECT_LE(e.y + e.frameHeight, 308);
  }
}

TEST_F(BitmapGeneratorTest, DialMarksLieAtTheAnglesOfTheNeedleScale)
{
  struct Face
  {
    const char* white;
    std::span<const ScalePoint> points;
  };
  const Face faces[] = {{"bg01.png", kVUScalePoints}, {"bgppm01.png", kPPMScalePoints},
                        {"bgppmebu01.png", kPPMScalePoints}};
  // Between the scale line and the end of the short ticks, clear of the red band and the labels.
  const double radius = (dial::kArcRadius + dial::kMinorTickEnd) / 2.0;
  const int scale = 2;
  for (int t = 0; t < 5; ++t)
    for (const Face& face : faces)
    {
      const std::string name = ForTheme(face.white, t);
      const Png png(File(name, scale));
      ASSERT_TRUE(png.Ok()) << name;
      const NeedleScaleTable table = MakeTable(face.points);
      for (size_t i = 0; i + 1 < face.points.size(); ++i)
      {
        SCOPED_TRACE(name + " at " + std::to_string(face.points[i].level) + " dB");
        const double here = dial::AngleForPosition(NeedlePositionForLevel(table, face.points[i].level));
        const double next = dial::AngleForPosition(NeedlePositionForLevel(table, face.points[i + 1].level));
        const dial::Point mark = dial::PointOnDial(here, radius);
        const dial::Point gap = dial::PointOnDial((here + next) / 2.0, radius);
        const Pixel ink = png.At(mark.x * scale, mark.y * scale);
        const Pixel ground = png.At(gap.x * scale, gap.y * scale);
        EXPECT_GT(std::abs(ink.Luminance() - ground.Luminance()), 0.3);
      }
    }
}

TEST_F(BitmapGeneratorTest, NeedlesTurnAboutTheDialPivotAndReachTheMarks)
{
  for (const BitmapEntry& e : BitmapManifest())
  {
    if (!e.name.starts_with("needle")) continue;
    SCOPED_TRACE(e.name);
    // The editor turns the bitmap about its centre.
    EXPECT_DOUBLE_EQ(e.x + e.frameWidth / 2.0, dial::kPivotX);
    EXPECT_DOUBLE_EQ(e.y + e.frameHeight / 2.0, dial::kFaceTop + dial::kPivotY);

    const Png png(File(e.name, 2));
    ASSERT_TRUE(png.Ok());
    const double cx = png.Width() / 2.0, cy = png.Height() / 2.0;
    EXPECT_GT(png.At(cx, cy - 2.0 * (dial::kArcRadius + 4.0)).a, 0.3) << "needle short of the ticks";
    EXPECT_EQ(png.At(cx, cy - 2.0 * (dial::kMajorTickEnd + 2.0)).a, 0.0) << "needle beyond the ticks";
    EXPECT_EQ(png.At(cx + 2.0 * 8.0, cy - 2.0 * dial::kArcRadius).a, 0.0) << "needle not straight up";
  }
}

TEST_F(BitmapGeneratorTest, OverloadLedLightsUpFromFirstToLastFrame)
{
  for (int t = 0; t < 5; ++t)
  {
    const std::string name = ForTheme("peakled01.png", t);
    SCOPED_TRACE(name);
    const Png png(File(name));
    ASSERT_TRUE(png.Ok());
    const int frames = 51, frameHeight = png.Height() / frames;
    double previous = -1.0;
    for (int f = 0; f < frames; ++f)
    {
      const double lum = png.At(png.Width() / 2.0 + 2.0, f * frameHeight + frameHeight / 2.0 + 2.0).Luminance();
      EXPECT_GE(lum, previous) << "frame " << f + 1;
      previous = lum;
    }
    const double off = png.At(png.Width() / 2.0 + 2.0, frameHeight / 2.0 + 2.0).Luminance();
    EXPECT_GT(previous - off, 0.2);
  }
}

namespace
{
double Linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Contrast ratio as the web accessibility guidelines define it.
double Contrast(const Pixel& a, const Pixel& b)
{
  auto lum = [](const Pixel& p) { return 0.2126 * Linear(p.r) + 0.7152 * Linear(p.g) + 0.0722 * Linear(p.b); };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Pixel Grey(int level) { return {1.0, level / 255.0, level / 255.0, level / 255.0}; }

constexpr double kLegible = 3.0;
} // namespace

// The editor draws the preset name in grey 129 (white while hovered) and the track label in
// grey 172 on wells of these bitmaps; in White they once sat at 1.5:1 and 2.1:1.
TEST_F(BitmapGeneratorTest, TheEditorsTextsReadOnTheirWellsInEveryTheme)
{
  for (int t = 0; t < 5; ++t)
  {
    SCOPED_TRACE("theme " + std::to_string(t + 1));
    struct Well
    {
      std::string bitmap;
      double x, y; // the middle of the text's rectangle, in the bitmap's points
      std::vector<Pixel> texts;
    };
    const double labelTop = t == 4 ? 291.0 : 282.0;
    const Well wells[] = {
      {ForTheme("tadouble01.png", t), 465.0, 17.0, {Grey(129), Grey(255)}},
      {ForTheme("tasingle01.png", t), 323.0, 17.0, {Grey(129), Grey(255)}},
      {ForTheme("frame01_add.png", t), 387.0, labelTop + 7.5 - 36.0, {Grey(172)}},
    };
    for (const Well& w : wells)
      for (int scale : {1, 2})
      {
        const Png png(File(w.bitmap, scale));
        ASSERT_TRUE(png.Ok()) << w.bitmap;
        const Pixel ground = png.At(w.x * scale, w.y * scale);
        EXPECT_GT(ground.a, 0.99) << w.bitmap << ": the well lets the panel through";
        for (const Pixel& text : w.texts) EXPECT_GE(Contrast(text, ground), kLegible) << w.bitmap << " x" << scale;
      }
  }
}

// The lit "LINK" was orange on the light Retro and Deluxe buttons (1.1:1 and 1.4:1).
TEST_F(BitmapGeneratorTest, ButtonCaptionsReadOnTheirButtonsInEveryFrame)
{
  std::map<std::string, BitmapEntry> manifest;
  for (const BitmapEntry& e : BitmapManifest()) manifest.emplace(e.name, e);
  for (int t = 0; t < 5; ++t)
    for (const char* white : {"linkgain01.png", "gainmatch01.png"})
    {
      const std::string name = ForTheme(white, t);
      const Png png(File(name, 2));
      ASSERT_TRUE(png.Ok()) << name;
      const double h = manifest.at(name).frameHeight;
      for (int frame = 0; frame < 2; ++frame)
      {
        // Points of the 28-point wide frame, doubled; the caption sits on the middle row.
        const double top = h * frame;
        const Pixel above = png.At(28.0, 2.0 * (top + 3.5));
        const Pixel below = png.At(28.0, 2.0 * (top + h - 3.5));
        double best = 1.0;
        for (double y = top + h / 2.0 - 2.0; y < top + h / 2.0 + 2.0; y += 0.5)
          for (double x = 5.0; x < 23.0; x += 0.5)
          {
            const Pixel p = png.At(2.0 * x, 2.0 * y);
            best = std::max(best, std::min(Contrast(p, above), Contrast(p, below)));
          }
        EXPECT_GE(best, kLegible) << name << " frame " << frame + 1;
      }
    }
}

namespace
{
struct Lab
{
  double l;
  double a;
  double b;
  double Chroma() const { return std::hypot(a, b); }
};

// CIE L*a*b* of an sRGB colour, D65 white.
Lab ToLab(const Pixel& p)
{
  const double r = Linear(p.r), g = Linear(p.g), b = Linear(p.b);
  auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
  };
  const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIE76 colour difference.
double DeltaE(const Lab& x, const Lab& y) { return std::hypot(x.l - y.l, x.a - y.a, x.b - y.b); }

// Where a frame shows its state, in points of the frame: the box around its caption or lamp,
// and places of the face that the caption sits on.
struct StateMark
{
  double x0, y0, x1, y1;
  std::vector<std::pair<double, double>> face;
};

struct MarkColours
{
  Pixel ink;                // the pixel of the box farthest from the face
  std::vector<Pixel> faces; // the face at each of its places
};

MarkColours MeasureMark(const Png& png, int scale, double frameTop, const StateMark& m)
{
  MarkColours c;
  Lab face{0.0, 0.0, 0.0};
  for (const auto& [x, y] : m.face)
  {
    c.faces.push_back(png.At(scale * x, scale * (frameTop + y)));
    const Lab lab = ToLab(c.faces.back());
    face = {face.l + lab.l, face.a + lab.a, face.b + lab.b};
  }
  const double n = static_cast<double>(m.face.size());
  face = {face.l / n, face.a / n, face.b / n};
  double farthest = -1.0;
  for (int py = static_cast<int>(scale * (frameTop + m.y0)); py < scale * (frameTop + m.y1); ++py)
    for (int px = static_cast<int>(scale * m.x0); px < scale * m.x1; ++px)
    {
      const Pixel p = png.At(px, py);
      const double d = DeltaE(ToLab(p), face);
      if (d > farthest)
      {
        farthest = d;
        c.ink = p;
      }
    }
  return c;
}
} // namespace

// A lit state reads as lit at a glance: its caption or lamp differs from the unlit one, is a
// saturated colour and reads on its face. LINK's lit caption was once a dark orange-brown on
// the light faces, 18 to 38 from its unlit caption.
TEST_F(BitmapGeneratorTest, LitStatesStandApartFromUnlitAtBothScales)
{
  // A mark for a frame of the given height in points.
  using Mark = std::function<StateMark(double frameHeight)>;
  // Points of the 28-point wide buttons: the caption on the middle row, the face above and below it.
  const Mark caption = [](double h) {
    return StateMark{5.0, h / 2.0 - 4.0, 23.0, h / 2.0 + 4.0, {{14.0, 3.5}, {14.0, h - 3.5}}};
  };
  // The lever's lamp at the tip, down or up, and below the lever standing in the middle; its
  // face on either side.
  auto lamp = [](double y) -> Mark {
    return [y](double) { return StateMark{7.0, y - 2.0, 11.0, y + 2.0, {{4.5, y + 0.5}, {13.5, y + 0.5}}}; };
  };
  // The cog of the setup button; its hole shows the face.
  const Mark cog = [](double) { return StateMark{5.0, 4.0, 15.0, 14.0, {{10.0, 9.0}}}; };
  // The preset arrows, pressed while held as MATCH is; the seat on either side.
  const Mark arrow = [](double) { return StateMark{5.0, 4.0, 15.0, 16.0, {{3.0, 10.0}, {17.0, 10.0}}}; };
  struct Case
  {
    const char* white; // the White theme's name, or a shared bitmap's
    bool themed;
    int unlit, lit; // frames
    Mark unlitMark, litMark;
  };
  const Case cases[] = {
    {"linkgain01.png", true, 0, 1, caption, caption},
    {"gainmatch01.png", true, 0, 1, caption, caption},
    {"onoff01.png", true, 0, 1, lamp(33.0), lamp(7.0)},
    {"redneedlemode01.png", true, 0, 1, lamp(33.0), lamp(32.0)},
    {"redneedlemode01.png", true, 0, 2, lamp(33.0), lamp(7.0)},
    {"setup_button.png", false, 0, 1, cog, cog},
    {"prev01.png", false, 0, 1, arrow, arrow},
    {"next01.png", false, 0, 1, arrow, arrow},
  };
  std::map<std::string, BitmapEntry> manifest;
  for (const BitmapEntry& e : BitmapManifest()) manifest.emplace(e.name, e);
  for (const Case& c : cases)
    for (int t = 0; t < (c.themed ? 5 : 1); ++t)
    {
      const std::string name = c.themed ? ForTheme(c.white, t) : c.white;
      const BitmapEntry& e = manifest.at(name);
      for (int scale : {1, 2})
      {
        const Png png(File(name, scale));
        ASSERT_TRUE(png.Ok()) << name;
        const MarkColours unlit = MeasureMark(png, scale, c.unlit * e.frameHeight, c.unlitMark(e.frameHeight));
        const MarkColours lit = MeasureMark(png, scale, c.lit * e.frameHeight, c.litMark(e.frameHeight));
        const Lab unlitInk = ToLab(unlit.ink), litInk = ToLab(lit.ink);
        double contrast = 21.0;
        for (const Pixel& face : lit.faces) contrast = std::min(contrast, Contrast(lit.ink, face));
        const std::string what = name + " frame " + std::to_string(c.lit + 1) + " x" + std::to_string(scale);
        EXPECT_GE(DeltaE(unlitInk, litInk), 50.0) << what;
        EXPECT_GE(litInk.Chroma(), 50.0) << what;
        EXPECT_GE(contrast, kLegible) << what;
      }
    }
}

namespace
{
struct InkBox
{
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
  int Width() const { return r - l; }
  int Height() const { return b - t; }
};

// The box of a button's caption in a frame, in pixels: the pixels of the face's middle rows
// that differ from the face at the left of their row (the face is a vertical gradient; the
// pressed button's begins 2 points in, past its edge line).
InkBox CaptionInk(const Png& png, int scale, double frameTop, double w, double h)
{
  InkBox box;
  const int reference = 2 * scale;
  for (int y = static_cast<int>((frameTop + 4.0) * scale); y < (frameTop + h - 4.0) * scale; ++y)
  {
    const Pixel face = png.At(reference, y);
    for (int x = reference + 1; x < (w - 2.0) * scale; ++x)
    {
      const Pixel p = png.At(x, y);
      if (std::max({std::fabs(p.r - face.r), std::fabs(p.g - face.g), std::fabs(p.b - face.b)}) < 0.15) continue;
      box = {std::min(box.l, x), std::min(box.t, y), std::max(box.r, x + 1), std::max(box.b, y + 1)};
    }
  }
  return box;
}
} // namespace

// LINK's and MATCH's captions were drawn at most 7 points and fitted to each frame's face: the
// lit MATCH came out smaller than the unlit one (39 x 7 against 43 x 8 pixels at twice the size)
// and jumped when pressed, and both were small on their buttons (5 and 4 pixels tall at 1x).
// The caption keeps its size in both frames and spans the pressed face to within 2 points of
// each side.
TEST_F(BitmapGeneratorTest, ButtonCaptionsFillTheirButtonsAndKeepTheirSizeWhenLit)
{
  std::map<std::string, BitmapEntry> manifest;
  for (const BitmapEntry& e : BitmapManifest()) manifest.emplace(e.name, e);
  for (int t = 0; t < 5; ++t)
    for (const char* white : {"linkgain01.png", "gainmatch01.png"})
      for (int scale : {1, 2})
      {
        const std::string name = ForTheme(white, t);
        const BitmapEntry& e = manifest.at(name);
        const Png png(File(name, scale));
        ASSERT_TRUE(png.Ok()) << name;
        const InkBox unlit = CaptionInk(png, scale, 0.0, e.frameWidth, e.frameHeight);
        const InkBox lit = CaptionInk(png, scale, e.frameHeight, e.frameWidth, e.frameHeight);
        const std::string where = name + " x" + std::to_string(scale) + ": unlit " + std::to_string(unlit.Width()) +
                                  " x " + std::to_string(unlit.Height()) + ", lit " + std::to_string(lit.Width()) +
                                  " x " + std::to_string(lit.Height()) + " px";
        EXPECT_NEAR(lit.Width(), unlit.Width(), 1) << where;
        EXPECT_NEAR(lit.Height(), unlit.Height(), 1) << where;
        // The pressed face is 4 points narrower than the frame.
        const int least = static_cast<int>((e.frameWidth - 4.0 - 4.0) * scale);
        EXPECT_GE(std::min(lit.Width(), unlit.Width()), least) << where;
      }
}

// NEEDLE's switch has three positions, but its middle one showed a red lamp on the pivot and no
// lever at all, and read as a button. The lever stands there too: its shaft over the pivot's
// centre and its knob just above the pivot, in the colours the lowered lever has; the lamp lies
// below it, apart from the pivot.
TEST_F(BitmapGeneratorTest, TheNeedleSwitchShowsItsLeverInTheMiddlePosition)
{
  std::map<std::string, BitmapEntry> manifest;
  for (const BitmapEntry& e : BitmapManifest()) manifest.emplace(e.name, e);
  for (int t = 0; t < 5; ++t)
    for (int scale : {1, 2})
    {
      const std::string name = ForTheme("redneedlemode01.png", t);
      const BitmapEntry& e = manifest.at(name);
      const Png png(File(name, scale));
      ASSERT_TRUE(png.Ok()) << name;
      const double middle = e.frameHeight; // the second of the three frames
      const double cx = e.frameWidth / 2.0, cy = e.frameHeight / 2.0;
      // Points of the 18 x 40 frame: the pivot (6 points round) at its centre, the lowered
      // lever's knob 13 points below it.
      const Lab shaft = ToLab(png.At(scale * cx, scale * cy));
      const Lab knob = ToLab(png.At(scale * cx, scale * (cy + 13.0)));
      const std::string where = name + " x" + std::to_string(scale);
      EXPECT_LT(DeltaE(ToLab(png.At(scale * cx, scale * (middle + cy))), shaft), 10.0) << where << ": no shaft";
      double nearest = 1e9;
      for (double y = cy - 9.0; y < cy - 6.5; y += 0.5)
        for (double x = cx - 2.0; x <= cx + 2.0; x += 0.5)
          nearest = std::min(nearest, DeltaE(ToLab(png.At(scale * x, scale * (middle + y))), knob));
      EXPECT_LT(nearest, 10.0) << where << ": no knob above the pivot";
    }
}
