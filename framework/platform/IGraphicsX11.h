#pragma once

#include <memory>
#include <vector>

#include "framework/graphics/IGraphics.h"

// The editor inside a Linux host: a child window of the host's X11 window on a display connection
// of its own. cairo draws into an image surface (the back buffer) whose changed areas are put into
// the window, through memory shared with the X server where it allows. Without a window visual of
// 8-bit red, green and blue in cairo's layout the drawing context counts as not created. X11 has no
// double clicks; the graphics object makes them from two presses. Files dropped through XDND arrive
// as local paths. The window takes the keyboard only while its text entry, menu or message box is
// open (a message box outliving the host taking the keyboard back, or opening on its own while the
// focus is outside the host's top-level window, waits without it), and gives it back where the
// host had it; only then does it ask for keys, so at other times a key typed over it reaches the
// host's window. A window manager moving the focus to the host's window at the user's press on
// the editor does not take the keyboard back: the press is for what is open, which takes the
// keyboard again while it stays open. It opens only inside a host's window.
//
// The host's run loop watches GetEventFD() and calls ProcessPlatformEvents when it is
// readable, and calls OnRedrawTimer at every tick of the view's timer. Main thread only, as
// every editor of the process (PlugView.h).
class IGraphicsX11 : public IGraphics
{
public:
  IGraphicsX11(IEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsX11() override;

  int GetEventFD() const override;
  void ProcessPlatformEvents() override;
  // Without reading the connection: a tick costs no system call.
  void ProcessQueuedPlatformEvents() override;
  bool OnRedrawTimer() override;
  void HideMouseCursor(bool hide = true, bool lock = true) override;
  void SetMouseCursor(ECursor cursor) override;
  // zenity or kdialog when installed, else the in-editor path entry; returns false at once and
  // completion gets the answer later. The dialog program is watched from the redraw timer and
  // ended when the editor closes (its answer is then dropped). While one is open a second
  // request is answered as cancelled.
  bool PromptForFile(std::string& fileName, std::string& folder, EFileAction action, const char* ext,
                     IFileDialogCompletionHandlerFunc completion = nullptr, const char* caption = nullptr) override;
  // xdg-open with the address as its one argument; collected by the idle tick (ChildPrograms.h).
  bool OpenURL(const char* url) override;

  // The editor's X11 window; 0 while none exists.
  unsigned long GetWindowID() const;

protected:
  void* PlatformOpenView(void* pParent) override;
  void PlatformShowView() override;
  void PlatformCloseView() override;
  bool CreateDrawingSurface(int widthPx, int heightPx) override;
  void DestroyDrawingSurface() override;
  void PlatformResize(int widthPx, int heightPx) override;
  void PresentAreas(const std::vector<IRECT>& areas) override;
  void PlatformKeyboardFocus(bool held) override;
  bool PlatformFocusInsideHost() const override;

private:
  struct X11State;
  struct FileDialog;
  void HandleEvent(void* event);
  // Handles the events Xlib holds, after reading what waits on the connection when asked.
  void DrainEvents(bool readConnection);
  void PollFileDialog();

  std::unique_ptr<X11State> mX;
  std::unique_ptr<FileDialog> mDialog;
};
