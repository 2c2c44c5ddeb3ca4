// Texts drawn from the shaped glyphs a graphics object keeps come out as cairo's own text
// drawing paints them, and a changed text, font, size or scale is never drawn from what was
// kept for another.

#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <cairo.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"

namespace
{
constexpr int kW = 240;
constexpr int kH = 90;

// What is drawn: a background and a text on it.
struct Scene
{
  IColor background = IColor(255, 30, 60, 90);
  IText style;
  std::string str;
  IRECT bounds = IRECT(12, 10, 228, 80);
  float weight = 1.f; // of the text's blend
};

// Font files opened by FreeType for cairo, apart from the graphics object's own.
class Faces
{
public:
  Faces() { FT_Init_FreeType(&mLibrary); }
  ~Faces()
  {
    for (auto& [path, face] : mFaces) cairo_font_face_destroy(face);
    FT_Done_FreeType(mLibrary);
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;
  cairo_font_face_t* Get(const std::string& path)
  {
    cairo_font_face_t*& face = mFaces[path];
    FT_Face ft = nullptr;
    if (!face && FT_New_Face(mLibrary, path.c_str(), 0, &ft) == 0)
    {
      face = cairo_ft_font_face_create_for_ft_face(ft, 0);
      static cairo_user_data_key_t key;
      cairo_font_face_set_user_data(face, &key, ft, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    }
    return face;
  }

private:
  FT_Library mLibrary = nullptr;
  std::map<std::string, cairo_font_face_t*> mFaces;
};

// The scene painted by cairo's text drawing in the font file on a window of the same size and
// scale, with the editor's font options, placed by the same rules as the graphics object
// places texts.
std::vector<uint32_t> CairoPainted(IGraphicsHeadless& g, const Scene& s, cairo_font_face_t* face)
{
  const int w = g.WindowWidthPx();
  const int h = g.WindowHeightPx();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_paint(cr);
  const double scale = g.GetTotalScale();
  cairo_scale(cr, scale, scale);
  const IColor& b = s.background;
  cairo_set_source_rgba(cr, b.R / 255.0, b.G / 255.0, b.B / 255.0, b.A / 255.0);
  cairo_rectangle(cr, 0, 0, kW, kH);
  cairo_fill(cr);

  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, s.style.mSize);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.str.c_str(), &te);
  const float tw = static_cast<float>(te.x_advance);
  const float th = static_cast<float>(fe.ascent + fe.descent);
  float x = s.bounds.L;
  if (s.style.mAlign == EAlign::Center) x = s.bounds.MW() - 0.5f * tw;
  if (s.style.mAlign == EAlign::Far) x = s.bounds.R - tw;
  float y = s.bounds.T;
  if (s.style.mVAlign == EVAlign::Middle) y = s.bounds.MH() - 0.5f * th;
  if (s.style.mVAlign == EVAlign::Bottom) y = s.bounds.B - th;
  const IColor& c = s.style.mFGColor;
  cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0 * s.weight);
  cairo_move_to(cr, x, y + fe.ascent);
  cairo_show_text(cr, s.str.c_str());

  cairo_surface_flush(surface);
  std::vector<uint32_t> pixels;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < h; ++row)
  {
    const uint32_t* line = reinterpret_cast<const uint32_t*>(data + row * stride);
    pixels.insert(pixels.end(), line, line + w);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

// An editor with a regular and a bold font whose one control paints the scene it is given.
struct TextEditor
{
  explicit TextEditor(float scale)
  {
    res.CopyFont("TestSans.ttf");
    CopyBold("TestBold.ttf");
    editor = std::make_unique<HeadlessEditor>(dlg, res, kW, kH, scale, [this](IGraphics* g) {
      Load(*g, "Test", "TestSans.ttf");
      Load(*g, "Bold", "TestBold.ttf");
      control = new DrawFnControl(g->GetBounds(), [this](IGraphics& gr, const IRECT& r) {
        gr.FillRect(scene.background, r);
        const IBlend blend(EBlend::Default, scene.weight);
        gr.DrawText(scene.style, scene.str.c_str(), scene.bounds, &blend);
      });
      g->AttachControl(control);
    });
  }
  void CopyBold(const std::string& name) const
  {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ofstream out(res.Path() + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
  void Load(IGraphics& g, const std::string& id, const std::string& file)
  {
    g.LoadFont(id.c_str(), file.c_str());
    files[id] = res.Path() + "/" + file;
  }
  // The scene painted in a frame of its own.
  void Paint(const Scene& s)
  {
    scene = s;
    control->SetDirty(false);
    editor->Tick();
  }
  // The scene painted again only within area, in a frame of its own.
  void PaintWithin(const IRECT& area)
  {
    editor->G().InvalidateArea(area);
    editor->Tick();
  }
  // Pixels that differ between the window and cairo's painting of the scene.
  int Differing()
  {
    IGraphicsHeadless& g = editor->G();
    const std::vector<uint32_t> ours = g.GetPixels();
    const std::vector<uint32_t> theirs = CairoPainted(g, scene, faces.Get(files[scene.style.mFont]));
    if (ours.size() != theirs.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < ours.size(); ++i) n += ours[i] != theirs[i];
    return n;
  }
  int PaintedDiffering(const Scene& s)
  {
    Paint(s);
    return Differing();
  }

  TestResources res;
  TestDelegate dlg;
  Faces faces;
  std::map<std::string, std::string> files; // font id to file
  Scene scene;
  DrawFnControl* control = nullptr;
  std::unique_ptr<HeadlessEditor> editor;
};
} // namespace

TEST(TextDrawing, PaintsWhatCairosTextDrawingPaints)
{
  const IColor white = COLOR_WHITE;
  const IColor amber(255, 255, 186, 40);
  const IColor halfBlue(128, 40, 90, 255);
  struct Case
  {
    const char* str;
    const char* font;
    float size;
    EAlign align;
    EVAlign valign;
    IColor color;
  };
  const Case cases[] = {
    {"-12.5", "Test", 28.f, EAlign::Far, EVAlign::Middle, amber},
    {"-144.0", "Bold", 27.25f, EAlign::Far, EVAlign::Middle, amber},
    {"MMMM", "Test", 20.f, EAlign::Near, EVAlign::Top, white},
    {"AV.Ty -3.7 dB", "Bold", 13.f, EAlign::Center, EVAlign::Bottom, halfBlue},
    {"Gain +0.5", "Test", 7.5f, EAlign::Center, EVAlign::Middle, white},
    {"\xc3\xa9t\xc3\xa9 \xe2\x88\x9e", "Test", 16.f, EAlign::Near, EVAlign::Bottom, amber},
    {"iiiiiiiiiiii", "Bold", 11.3f, EAlign::Far, EVAlign::Top, halfBlue},
  };
  for (float scale : {1.f, 1.5f, 2.f})
  {
    TextEditor editor(scale);
    // Each case twice: drawn the first time from freshly shaped glyphs, the second from kept
    // ones; in the window, and against its top left corner.
    for (int pass = 0; pass < 2; ++pass)
    {
      for (const IRECT& bounds : {IRECT(12, 10, 228, 80), IRECT(0, 0, 150, 50)})
      {
        for (const Case& c : cases)
        {
          SCOPED_TRACE(testing::Message() << "scale " << scale << " pass " << pass << " \"" << c.str << "\" "
                                          << c.font << " " << c.size << " at " << bounds.L);
          Scene s;
          s.style = IText(c.size, c.color, c.font, c.align, c.valign);
          s.str = c.str;
          s.bounds = bounds;
          EXPECT_EQ(editor.PaintedDiffering(s), 0);
        }
      }
    }
    // Colours at the ends of each component's range, nearly clear ones, and blends.
    const IColor colors[] = {IColor(255, 1, 0, 0), IColor(255, 254, 255, 255), IColor(255, 128, 127, 129),
                             IColor(3, 200, 100, 50), IColor(200, 255, 0, 128), IColor(1, 255, 255, 255)};
    for (const IColor& color : colors)
    {
      for (float weight : {1.f, 0.4f})
      {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " colour " << color.A << " " << color.R << " "
                                        << color.G << " " << color.B << " weight " << weight);
        Scene s;
        s.background = IColor(255, 90, 200, 30);
        s.style = IText(19.f, color, "Test", EAlign::Center, EVAlign::Middle);
        s.str = "-0.8 dB";
        s.weight = weight;
        EXPECT_EQ(editor.PaintedDiffering(s), 0);
      }
    }
  }
}

TEST(TextDrawing, ARepaintedPartChangesNothingOutsideIt)
{
  for (float scale : {1.f, 2.f})
  {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    TextEditor editor(scale);
    Scene s;
    s.style = IText(30.f, IColor(255, 255, 186, 40), "Bold", EAlign::Center, EVAlign::Middle);
    s.str = "-12.5 dB";
    ASSERT_EQ(editor.PaintedDiffering(s), 0);
    // The left half, a band through the middle, one glyph's corner, a sliver at the right.
    for (const IRECT& area : {IRECT(0, 0, 120, 90), IRECT(0, 40, 240, 48), IRECT(60, 20, 70, 40),
                              IRECT(170, 0, 172, 90)})
    {
      SCOPED_TRACE(testing::Message() << "area at " << area.L << ", " << area.T);
      editor.PaintWithin(area);
      EXPECT_EQ(editor.Differing(), 0);
    }
  }
}

TEST(TextDrawing, AChangedTextFontSizeOrScaleIsNeverDrawnFromWhatWasKept)
{
  TextEditor editor(1.f);
  Scene s;
  s.style = IText(24.f, COLOR_WHITE, "Test", EAlign::Far, EVAlign::Middle);
  struct Step
  {
    const char* name;
    std::function<void(Scene&)> change;
  };
  const Step steps[] = {
    {"first text", [](Scene& sc) { sc.str = "-12.5"; }},
    {"a text of the same length", [](Scene& sc) { sc.str = "-21.5"; }},
    {"a longer text", [](Scene& sc) { sc.str = "-144.0"; }},
    {"another face", [](Scene& sc) { sc.style.mFont = "Bold"; }},
    {"another size", [](Scene& sc) { sc.style.mSize = 23.75f; }},
    {"the first face again", [](Scene& sc) { sc.style.mFont = "Test"; }},
    {"another place", [](Scene& sc) { sc.bounds = sc.bounds.GetTranslated(0.5f, 0.25f); }},
    {"the first text again", [](Scene& sc) { sc.str = "-12.5"; }},
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.name);
    step.change(s);
    EXPECT_EQ(editor.PaintedDiffering(s), 0);
  }

  // The same font id loaded from another file: the text is shaped in the new face.
  editor.CopyBold("Other.ttf");
  editor.Load(editor.editor->G(), "Test", "Other.ttf");
  EXPECT_EQ(editor.PaintedDiffering(s), 0);
  const std::vector<uint32_t> boldPixels = editor.editor->G().GetPixels();
  s.style.mFont = "Bold";
  editor.Paint(s);
  EXPECT_EQ(editor.editor->G().GetPixels(), boldPixels);

  // Another scale: the glyphs are those of the new scale's font.
  editor.editor->G().SetScreenScale(2.f);
  EXPECT_EQ(editor.PaintedDiffering(s), 0);
}
