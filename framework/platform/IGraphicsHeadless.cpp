/*
 * Implements the window-less graphics object. Drawing goes to the drawing context's back buffer,
 * whose pixels are read back directly or written as PNG. Message boxes, file-dialog requests and
 * opened addresses are appended to vectors that tests inspect. File dialogs consume the queued
 * answers in order and fall back to the base class once the queue is empty.
 */
#include "framework/platform/IGraphicsHeadless.h"

#include <cmath>

#include "framework/graphics/DrawingContext.h"

IGraphicsHeadless::IGraphicsHeadless(IEditorDelegate& dlg, int w, int h, int fps, float scale)
  : IGraphics(dlg, w, h, fps, scale)
{
}

IGraphicsHeadless::~IGraphicsHeadless() = default;

void* IGraphicsHeadless::PlatformOpenView(void* /*pParent*/) { return this; }

uint32_t IGraphicsHeadless::GetPixel(int x, int y) const
{
  cairo_surface_t* surface = GetDrawingContext()->backBuffer;
  if (!surface) return 0;
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  // Flushing makes cairo's pending drawing land in memory before the bytes are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // stride counts bytes and may exceed four times the width, so the row is found by stride and
  // then read as 32-bit pixels.
  return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride))[x];
}

std::vector<uint32_t> IGraphicsHeadless::GetPixels() const
{
  std::vector<uint32_t> pixels;
  cairo_surface_t* surface = GetDrawingContext()->backBuffer;
  if (!surface) return pixels;
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
  {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    // Only w pixels of each row are copied, leaving out any padding at the row's end.
    pixels.insert(pixels.end(), row, row + w);
  }
  return pixels;
}

uint32_t IGraphicsHeadless::GetPixelAtPoint(float x, float y) const
{
  const float s = GetTotalScale();
  // Points are multiplied by the total scale and floored to the pixel that holds them: at scale 2,
  // point 1.7 becomes 3.4, which is pixel 3.
  return GetPixel(static_cast<int>(std::floor(x * s)), static_cast<int>(std::floor(y * s)));
}

bool IGraphicsHeadless::WritePNG(const char* path) const
{
  cairo_surface_t* surface = GetDrawingContext()->backBuffer;
  return surface && cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

EMsgBoxResult IGraphicsHeadless::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                                IMsgBoxCompletionHandlerFunc completion)
{
  // Null text and caption are recorded as empty strings before the base class handles the box.
  mMessageBoxes.push_back({text ? text : "", caption ? caption : "", type});
  return IGraphics::ShowMessageBox(text, caption, type, std::move(completion));
}

bool IGraphicsHeadless::PromptForFile(std::string& fileName, std::string& folder, EFileAction action, const char* ext,
                                      IFileDialogCompletionHandlerFunc completion, const char* caption)
{
  mFileRequests.push_back({action, folder, ext ? ext : ""});
  if (mFileAnswers.empty())
    return IGraphics::PromptForFile(fileName, folder, action, ext, std::move(completion), caption);
  // The answer is what the user typed into the dialog.
  fileName = mFileAnswers.front().empty() ? std::string() : ChosenFilePath(mFileAnswers.front(), action, ext ? ext : "");
  mFileAnswers.erase(mFileAnswers.begin());
  const size_t slash = fileName.find_last_of('/');
  // The folder becomes the chosen file's folder: "/tmp/a.txt" gives "/tmp". On cancel it stays as
  // it was.
  if (!fileName.empty() && slash != std::string::npos) folder = fileName.substr(0, slash);
  if (completion) completion(fileName, folder);
  return true;
}

bool IGraphicsHeadless::OpenURL(const char* url)
{
  // Only records the address, with null recorded as empty; nothing is opened, and the call always
  // reports success.
  mOpenedURLs.push_back(url ? url : "");
  return true;
}
