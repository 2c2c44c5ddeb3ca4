// Font faces of editors opened and freed on several threads at once, while another part of the
// process draws cairo text of its own: cairo's process-wide cache of scaled fonts then frees
// the editors' faces on that thread, in the middle of other editors opening theirs.

#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <cairo.h>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "GraphicsTestSupport.h"

TEST(FontThreads, FacesOpenAndFreeOnSeveralThreadsWhileCairoDrawsTextOnAnother)
{
  TestResources res;
  res.CopyFont("TestSans.ttf");
  constexpr int kEditors = 4;
  constexpr int kRounds = 30;
  constexpr int kSizes = 6;

  // Another plug-in of the host draws text in a face of its own at ever new sizes: each size
  // is a scaled font that pushes an older one out of cairo's cache of unused fonts, among them
  // the editors' once their graphics objects are gone, and so frees the faces behind those on
  // this thread. The face comes with a FreeType library of its own (the system's fonts are
  // not searched: fontconfig keeps its caches to the end of the process).
  // The host starts with the editors, so that it draws while they open and free their faces.
  std::barrier start(kEditors + 1);
  std::atomic<bool> editorsDone{false};
  std::thread host([&] {
    start.arrive_and_wait();
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, (res.Path() + "/TestSans.ttf").c_str(), 0, &ft), 0);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    static const cairo_user_data_key_t key{};
    cairo_font_face_set_user_data(face, &key, library, [](void* l) { FT_Done_FreeType(static_cast<FT_Library>(l)); });
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 60);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_font_face_destroy(face);
    int i = 0;
    do
    {
      cairo_set_font_size(cr, 6.0 + (i++ % 400) * 0.125);
      cairo_move_to(cr, 2.0, 40.0);
      cairo_show_text(cr, "Host");
    } while (!editorsDone.load(std::memory_order_acquire));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  });

  // Every editor loads the font anew each round, measures a text at a few sizes and goes; the
  // widths tell that each face was read whole.
  std::vector<std::vector<float>> widths(kEditors);
  std::vector<std::thread> editors;
  for (int e = 0; e < kEditors; ++e)
  {
    editors.emplace_back([&, e] {
      TestDelegate dlg;
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round)
      {
        IGraphicsHeadless g(dlg, 120, 40);
        g.SetResourcePath(res.Path());
        if (!g.LoadFont("Test", "TestSans.ttf")) continue;
        for (int s = 0; s < kSizes; ++s)
        {
          IRECT bounds;
          widths[e].push_back(g.MeasureText(IText(10.f + s, COLOR_BLACK, "Test"), "Level -18 dB", bounds));
        }
      }
    });
  }
  for (std::thread& t : editors) t.join();
  editorsDone.store(true, std::memory_order_release);
  host.join();

  ASSERT_EQ(widths[0].size(), static_cast<size_t>(kRounds * kSizes));
  for (int s = 0; s < kSizes; ++s) EXPECT_GT(widths[0][s], 0.f);
  for (int e = 0; e < kEditors; ++e)
  {
    ASSERT_EQ(widths[e].size(), widths[0].size()) << "editor " << e << " could not load the font every round";
    for (size_t i = 0; i < widths[e].size(); ++i)
      EXPECT_EQ(widths[e][i], widths[0][i % kSizes]) << "editor " << e << ", measurement " << i;
  }
}
