#include "framework/platform/X11Presenter.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "framework/graphics/DirtyAreas.h"
#include "framework/platform/X11ErrorTrap.h"

namespace
{
// What one more put request costs, in pixels sent: above that, two areas go as their common
// box. The server's work per request (clipping, damage, a copy set up) is about that of
// copying some thousands of pixels.
constexpr float kPutRequestPixels = 2048.f;
} // namespace

unsigned char* X11Presenter::Create(Display* display, Window window, Visual* visual, int depth, int w, int h,
                                    int* stride)
{
  Destroy();
  if (!display || w <= 0 || h <= 0) return nullptr;
  mDisplay = display;
  mWindow = window;
  mGC = XCreateGC(display, window, 0, nullptr);
  unsigned char* pixels = CreateShared(visual, depth, w, h);
  if (!pixels)
  {
    mPlainPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    pixels = mPlainPixels.data();
    mImage = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, reinterpret_cast<char*>(pixels),
                          static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4);
  }
  if (!mImage || mImage->bits_per_pixel != 32 || mImage->bytes_per_line != w * 4)
  {
    Destroy();
    return nullptr;
  }
  *stride = mImage->bytes_per_line;
  return pixels;
}

unsigned char* X11Presenter::CreateShared(Visual* visual, int depth, int w, int h)
{
  if (!XShmQueryExtension(mDisplay)) return nullptr;
  XImage* image = XShmCreateImage(mDisplay, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &mShm,
                                  static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!image) return nullptr;
  const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
  mShm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* addr = mShm.shmid >= 0 ? shmat(mShm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  bool attached = false;
  if (addr != reinterpret_cast<void*>(-1))
  {
    mShm.shmaddr = static_cast<char*>(addr);
    mShm.readOnly = True;
    image->data = mShm.shmaddr;
    X11ErrorTrap trap(mDisplay);
    attached = XShmAttach(mDisplay, &mShm) && !trap.Failed();
  }
  // Marked for removal now: the segment goes when both sides have let go, even after a crash.
  if (mShm.shmid >= 0) shmctl(mShm.shmid, IPC_RMID, nullptr);
  if (!attached)
  {
    image->data = nullptr;
    XDestroyImage(image);
    if (mShm.shmaddr) shmdt(mShm.shmaddr);
    mShm = XShmSegmentInfo{};
    return nullptr;
  }
  mImage = image;
  return reinterpret_cast<unsigned char*>(mShm.shmaddr);
}

void X11Presenter::Destroy()
{
  if (mShm.shmaddr)
  {
    X11ErrorTrap trap(mDisplay);
    XShmDetach(mDisplay, &mShm);
  }
  if (mImage)
  {
    // The pixels are not Xlib's to free.
    mImage->data = nullptr;
    XDestroyImage(mImage);
  }
  if (mShm.shmaddr) shmdt(mShm.shmaddr);
  if (mGC) XFreeGC(mDisplay, mGC);
  mShm = XShmSegmentInfo{};
  mImage = nullptr;
  mGC = nullptr;
  mPlainPixels = std::vector<unsigned char>();
}

void X11Presenter::Present(const std::vector<IRECT>& areas)
{
  if (!mImage || areas.empty()) return;
  const IRECT surface(0.f, 0.f, static_cast<float>(mImage->width), static_cast<float>(mImage->height));
  mPuts.clear();
  for (const IRECT& area : areas)
  {
    const IRECT a = area.Intersect(surface);
    if (!a.Empty()) mPuts.push_back(a);
  }
  JoinDirtyAreas(mPuts, kPutRequestPixels);
  X11ErrorTrap trap(mDisplay, X11ErrorTrap::Ending::Flush);
  for (const IRECT& a : mPuts)
  {
    const int x = static_cast<int>(a.L);
    const int y = static_cast<int>(a.T);
    const auto w = static_cast<unsigned>(a.W());
    const auto h = static_cast<unsigned>(a.H());
    if (UsesSharedMemory())
      XShmPutImage(mDisplay, mWindow, mGC, mImage, x, y, x, y, w, h, False);
    else
      XPutImage(mDisplay, mWindow, mGC, mImage, x, y, x, y, w, h);
  }
}
