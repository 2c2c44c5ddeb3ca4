#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/IGraphics.h"

// A graphics object without a window: it draws into an off-screen image surface, answers
// file dialogs from a script and records message boxes and opened addresses. For tests and
// for pictures of the editor.
class IGraphicsHeadless : public IGraphics
{
public:
  struct FileDialogRequest
  {
    EFileAction action;
    std::string folder;
    std::string ext;
  };
  struct MessageBoxRecord
  {
    std::string text;
    std::string caption;
    EMsgBoxType type;
  };

  IGraphicsHeadless(IEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsHeadless() override;

  // The scale the (imagined) screen reports when the window opens.
  void SetPlatformScreenScale(float scale) { mPlatformScreenScale = scale; }

  // ARGB of a device pixel of the back buffer; 0 outside it or without a drawing context.
  uint32_t GetPixel(int x, int y) const;
  // Every device pixel of the back buffer, row by row; empty without a drawing context.
  std::vector<uint32_t> GetPixels() const;
  // The pixel under a point, sampled at the pixel that holds the point's centre.
  uint32_t GetPixelAtPoint(float x, float y) const;
  bool WritePNG(const char* path) const;
  // Device-pixel areas handed to the screen by the last Draw, and how many Draws handed any.
  const std::vector<IRECT>& GetPresentedAreas() const { return mPresented; }
  int GetPresentCount() const { return mPresentCount; }
  // Pixel sizes the window was given by resizes.
  const std::vector<std::pair<int, int>>& GetPlatformResizes() const { return mResizes; }

  // Each file dialog takes the next queued answer (empty: the user cancelled), a name to save
  // getting the extension as from a real dialog. With no answer queued the in-editor path
  // entry opens instead.
  void QueueFileDialogAnswer(const std::string& path) { mFileAnswers.push_back(path); }
  const std::vector<FileDialogRequest>& GetFileDialogRequests() const { return mFileRequests; }
  const std::vector<MessageBoxRecord>& GetMessageBoxes() const { return mMessageBoxes; }
  const std::vector<std::string>& GetOpenedURLs() const { return mOpenedURLs; }
  // Each time the editor took (true) or gave back (false) the keyboard.
  const std::vector<bool>& GetKeyboardFocusChanges() const { return mKeyboardFocus; }
  // As a platform does when the host takes the keyboard.
  using IGraphics::KeyboardTakenAway;
  // Where the (imagined) keyboard focus is: inside the host's window that holds the editor (as
  // at the start), or at another program's window.
  void SetFocusInsideHost(bool inside) { mFocusInsideHost = inside; }

  EMsgBoxResult ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                               IMsgBoxCompletionHandlerFunc completion = nullptr) override;
  bool PromptForFile(std::string& fileName, std::string& folder, EFileAction action, const char* ext,
                     IFileDialogCompletionHandlerFunc completion = nullptr, const char* caption = nullptr) override;
  bool OpenURL(const char* url) override;

protected:
  void* PlatformOpenView(void* pParent) override;
  void PlatformCloseView() override {}
  float PlatformScreenScale() const override { return mPlatformScreenScale; }
  void PlatformResize(int widthPx, int heightPx) override { mResizes.emplace_back(widthPx, heightPx); }
  void PresentAreas(const std::vector<IRECT>& areas) override
  {
    mPresented = areas;
    ++mPresentCount;
  }
  void PlatformKeyboardFocus(bool held) override { mKeyboardFocus.push_back(held); }
  bool PlatformFocusInsideHost() const override { return mFocusInsideHost; }

private:
  float mPlatformScreenScale = 1.f;
  std::vector<IRECT> mPresented;
  int mPresentCount = 0;
  std::vector<std::pair<int, int>> mResizes;
  std::vector<std::string> mFileAnswers;
  std::vector<FileDialogRequest> mFileRequests;
  std::vector<MessageBoxRecord> mMessageBoxes;
  std::vector<std::string> mOpenedURLs;
  std::vector<bool> mKeyboardFocus;
  bool mFocusInsideHost = true;
};
