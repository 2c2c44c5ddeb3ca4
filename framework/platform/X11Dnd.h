#pragma once

#include <X11/Xlib.h>

#include <string>

// The receiving side of the XDND protocol (version 5) for one window: it accepts drags that
// offer "text/uri-list" and hands over the local path of the first dropped file.
class XdndTarget
{
public:
  // Marks the window as a drop target.
  void Attach(Display* display, Window window);
  // Handles an XDND client message; false when the message was not one.
  bool HandleClientMessage(const XClientMessageEvent& event);
  // The data of a drop arrived: true with the first local path and the drop point in window
  // pixels.
  bool HandleSelectionNotify(const XSelectionEvent& event, std::string& path, int& x, int& y);

private:
  void SendToSource(Atom type, long l1, long l4);
  void Reset();

  Display* mDisplay = nullptr;
  Window mWindow = 0;
  Atom mAware = 0, mEnter = 0, mPosition = 0, mStatus = 0, mLeave = 0, mDrop = 0, mFinished = 0;
  Atom mSelection = 0, mTypeList = 0, mActionCopy = 0, mUriList = 0;
  Window mSource = 0;
  bool mOffersUriList = false;
  int mX = 0;
  int mY = 0;
};
