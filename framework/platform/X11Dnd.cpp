/*
 * Receives XDND drags for one window: Attach interns the protocol's atoms and advertises version
 * 5, after which the owner passes client messages to HandleClientMessage and selection
 * notifications to HandleSelectionNotify. Enter records the source and whether it offers
 * text/uri-list, each Position stores the drop point and answers with a status, and Drop asks for
 * the data as a property of the window. The converted list yields the first local path, the source
 * is told the drop finished, and the state resets for the next drag.
 */
#include "framework/platform/X11Dnd.h"

#include <X11/Xatom.h>

#include "framework/platform/FileUri.h"
#include "framework/platform/X11ErrorTrap.h"

namespace
{
constexpr long kXdndVersion = 5;
}

void XdndTarget::Attach(Display* display, Window window)
{
  mDisplay = display;
  mWindow = window;
  mAware = XInternAtom(display, "XdndAware", False);
  mEnter = XInternAtom(display, "XdndEnter", False);
  mPosition = XInternAtom(display, "XdndPosition", False);
  mStatus = XInternAtom(display, "XdndStatus", False);
  mLeave = XInternAtom(display, "XdndLeave", False);
  mDrop = XInternAtom(display, "XdndDrop", False);
  mFinished = XInternAtom(display, "XdndFinished", False);
  mSelection = XInternAtom(display, "XdndSelection", False);
  mTypeList = XInternAtom(display, "XdndTypeList", False);
  mActionCopy = XInternAtom(display, "XdndActionCopy", False);
  mUriList = XInternAtom(display, "text/uri-list", False);
  // Format 32 data is read as longs, so the version is held in a long variable to point at.
  const long version = kXdndVersion;
  XChangeProperty(display, window, mAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

void XdndTarget::Reset()
{
  mSource = 0;
  mOffersUriList = false;
}

void XdndTarget::SendToSource(Atom type, long l1, long l4)
{
  // Before any Enter or after a Reset there is no source to answer, so nothing is sent.
  if (!mSource) return;
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = mDisplay;
  reply.xclient.window = mSource;
  reply.xclient.message_type = type;
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = static_cast<long>(mWindow);
  reply.xclient.data.l[1] = l1;
  reply.xclient.data.l[4] = l4;
  // Flush does not wait for the server: an error from a source that has gone away is caught by
  // whichever trap next reads the connection.
  X11ErrorTrap trap(mDisplay, X11ErrorTrap::Ending::Flush);
  XSendEvent(mDisplay, mSource, False, NoEventMask, &reply);
}

bool XdndTarget::HandleClientMessage(const XClientMessageEvent& event)
{
  if (event.message_type == mEnter)
  {
    Reset();
    mSource = static_cast<Window>(event.data.l[0]);
    if (event.data.l[1] & 1)
    {
      // More than three types: the source lists them in a property.
      X11ErrorTrap trap(mDisplay);
      Atom actualType = 0;
      int format = 0;
      unsigned long count = 0, remaining = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(mDisplay, mSource, mTypeList, 0, 1024, False, XA_ATOM, &actualType, &format, &count,
                             &remaining, &data) == Success &&
          data)
      {
        const Atom* types = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
          if (types[i] == mUriList) mOffersUriList = true;
        XFree(data);
      }
    }
    else
    {
      // Otherwise up to three types sit in data.l[2] to l[4].
      for (int i = 2; i <= 4; ++i)
        if (static_cast<Atom>(event.data.l[i]) == mUriList) mOffersUriList = true;
    }
    return true;
  }
  if (event.message_type == mPosition)
  {
    mSource = static_cast<Window>(event.data.l[0]);
    // The root point is packed with x in the high 16 bits and y in the low 16; 0x00C80064 gives x
    // 200 and y 100.
    const int rootX = static_cast<int>((event.data.l[2] >> 16) & 0xFFFF);
    const int rootY = static_cast<int>(event.data.l[2] & 0xFFFF);
    Window child = 0;
    XTranslateCoordinates(mDisplay, DefaultRootWindow(mDisplay), mWindow, rootX, rootY, &mX, &mY, &child);
    // Bit 0 of l[1] accepts the drag only when it offers a URI list, with the copy action in l[4].
    SendToSource(mStatus, mOffersUriList ? 1 : 0, mOffersUriList ? static_cast<long>(mActionCopy) : 0);
    return true;
  }
  if (event.message_type == mDrop)
  {
    mSource = static_cast<Window>(event.data.l[0]);
    if (mOffersUriList)
      XConvertSelection(mDisplay, mSelection, mUriList, mSelection, mWindow, static_cast<Time>(event.data.l[2]));
    else
    {
      SendToSource(mFinished, 0, 0);
      Reset();
    }
    return true;
  }
  if (event.message_type == mLeave)
  {
    Reset();
    return true;
  }
  return false;
}

bool XdndTarget::HandleSelectionNotify(const XSelectionEvent& event, std::string& path, int& x, int& y)
{
  if (event.selection != mSelection || !mSource) return false;
  std::string uriList;
  if (event.property != None)
  {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // True deletes the property once read; the length asked for is counted in 32-bit units.
    if (XGetWindowProperty(mDisplay, mWindow, event.property, 0, 1 << 20, True, AnyPropertyType, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        data)
    {
      // Only 8-bit data is taken as text; any other format leaves the list empty, so no path is
      // found.
      if (format == 8) uriList.assign(reinterpret_cast<const char*>(data), count);
      XFree(data);
    }
  }
  path = FirstLocalPathFromUriList(uriList);
  // A drop that yields no local path is reported as not accepted.
  SendToSource(mFinished, path.empty() ? 0 : 1, path.empty() ? 0 : static_cast<long>(mActionCopy));
  x = mX;
  y = mY;
  Reset();
  return !path.empty();
}
