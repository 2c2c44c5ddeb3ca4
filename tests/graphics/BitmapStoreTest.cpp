// The process's store of decoded bitmaps when editors open at once on different threads.

#include <gtest/gtest.h>

#include <barrier>
#include <cstdint>
#include <thread>
#include <vector>

#include "GraphicsTestSupport.h"
#include "framework/graphics/BitmapStore.h"

namespace
{
constexpr int kWidth = 120;
constexpr int kHeight = 80;

// Two opaque panels, a strip of frames and a needle, each drawn; the needle also turned.
void WriteBitmaps(const TestResources& res)
{
  res.WritePNG("panel.png", kWidth, kHeight, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 2 + y); });
  res.WritePNG("inset.png", 40, 30, [](int x, int y) { return 0xFF203040u + static_cast<uint32_t>(x ^ y); });
  res.WriteStrip("strip.png", 20, 10, {0xFFC00000u, 0x8000C000u, 0xFF0000C0u}, false);
  res.WritePNG("needle.png", 41, 41, [](int x, int y) { return (x >= 19 && x <= 21 && y <= 20) ? 0xC0FFFFFFu : 0u; });
}
// Must match the number of files that WriteBitmaps writes and Layout loads.
constexpr int kFiles = 4;

void Layout(IGraphics* g)
{
  const IBitmap panel = g->LoadBitmap("panel.png");
  const IBitmap inset = g->LoadBitmap("inset.png");
  // The strip is loaded as three frames, matching the three colours written; frame 2 is the one
  // drawn.
  const IBitmap strip = g->LoadBitmap("strip.png", 3);
  const IBitmap needle = g->LoadBitmap("needle.png");
  g->AttachControl(new DrawFnControl(IRECT(0, 0, kWidth, kHeight), [=](IGraphics& gr, const IRECT& r) {
    gr.DrawBitmap(panel, r);
    gr.DrawBitmap(inset, IRECT(70, 40, 110, 70));
    gr.DrawBitmap(strip, IRECT(10, 50, 30, 60), 2);
    gr.DrawBitmap(needle, IRECT(70, 0, 111, 41));
    gr.DrawRotatedBitmap(needle, 30.f, 30.f, 30.0);
  }));
}
} // namespace

TEST(BitmapStoreThreads, EditorsOpeningAtOnceOnTwoThreadsDecodeEachFileOnceAndDrawTheSame)
{
  TestResources res;
  WriteBitmaps(res);
  // The store must start empty so that the counts taken while the editors are open come from this
  // test alone.
  ASSERT_TRUE(BitmapStore::Held().empty());
  // Decodes is a running count, so only the difference from here on is checked.
  const uint64_t before = BitmapStore::Decodes();

  constexpr int kEditors = 2;
  std::vector<std::vector<uint32_t>> pixels(kEditors);
  std::vector<size_t> heldWhileOpen(kEditors);
  // Both open together, and both are open while the store is looked at.
  std::barrier sync(kEditors);
  std::vector<std::thread> threads;
  for (int i = 0; i < kEditors; ++i)
  {
    threads.emplace_back([&, i] {
      TestDelegate dlg;
      // The first wait starts both editors' construction together, so their loads overlap.
      sync.arrive_and_wait();
      HeadlessEditor editor(dlg, res, kWidth, kHeight, 1.f, Layout);
      pixels[static_cast<size_t>(i)] = editor.G().GetPixels();
      // Neither thread reads the store until both editors are built and drawn.
      sync.arrive_and_wait();
      heldWhileOpen[static_cast<size_t>(i)] = BitmapStore::Held().size();
      // Neither editor closes until both have read the store's size.
      sync.arrive_and_wait();
    });
  }
  for (std::thread& t : threads) t.join();

  // Four decodes for two editors means the second editor got each bitmap from the store.
  EXPECT_EQ(BitmapStore::Decodes() - before, static_cast<uint64_t>(kFiles));
  EXPECT_EQ(heldWhileOpen, std::vector<size_t>(kEditors, kFiles));
  ASSERT_FALSE(pixels[0].empty());
  EXPECT_EQ(pixels[0], pixels[1]);
  // Once both editors are gone the store holds nothing, so held bitmaps are released along with
  // their last user.
  EXPECT_TRUE(BitmapStore::Held().empty());
}
