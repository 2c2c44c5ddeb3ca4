#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "framework/types/IGraphicsStructs.h"

// Puts areas of the editor's back buffer into its window. The back buffer's pixels live in
// memory shared with the X server (MIT-SHM) where the server offers it and can attach it (a
// remote display cannot), else in memory of the process sent with plain image requests. The
// image is made once per back buffer: a frame makes no image and allocates nothing.
//
// Lifecycle: Create after the window exists, Destroy before the window or the connection
// goes; both under the caller's error trap. Main thread only.
class X11Presenter
{
public:
  X11Presenter() = default;
  ~X11Presenter() { Destroy(); }
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Pixels for a back buffer of w x h in the window's format (32 bits a pixel, rows of
  // *stride bytes); null when none can be made.
  unsigned char* Create(Display* display, Window window, Visual* visual, int depth, int w, int h, int* stride);
  void Destroy();
  bool UsesSharedMemory() const { return mShm.shmaddr != nullptr; }

  // Sends the areas (device pixels) in one go under an error trap of its own, joined where a
  // larger rectangle costs less than another request, without waiting for the server: it
  // handles the requests of the connection in order, so pixels drawn again before it read them
  // reach the window a frame early, and their own put follows with the same pixels.
  void Present(const std::vector<IRECT>& areas);

private:
  unsigned char* CreateShared(Visual* visual, int depth, int w, int h);

  Display* mDisplay = nullptr;
  Window mWindow = 0;
  GC mGC = nullptr;
  XImage* mImage = nullptr;
  XShmSegmentInfo mShm{};
  std::vector<unsigned char> mPlainPixels;
  // The rectangles a frame puts; kept so that a frame allocates nothing once they have grown.
  std::vector<IRECT> mPuts;
};
