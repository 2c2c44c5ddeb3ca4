/*
 * Shares one display connection across a suite's tests, opened with retries and closed at the
 * suite's end. Tests count the errors that reach a host-style handler through gHostErrors.
 * SpareKeys binds given key symbols to key codes that have no symbols, in order, and clears those
 * codes again when destroyed.
 */
#include "X11Suite.h"

#include <chrono>
#include <cstdlib>
#include <thread>

void X11Suite::SetUpTestSuite()
{
  for (int attempt = 0; attempt < 40 && !sDisplay; ++attempt)
  {
    sDisplay = XOpenDisplay(nullptr);
    // With DISPLAY set, a refusal is retried up to 40 times, 50 ms apart; without DISPLAY the
    // tries don't wait.
    if (!sDisplay && std::getenv("DISPLAY")) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void X11Suite::TearDownTestSuite()
{
  if (sDisplay) XCloseDisplay(sDisplay);
  sDisplay = nullptr;
}

int gHostErrors = 0;

int CountHostError(Display*, XErrorEvent*)
{
  ++gHostErrors;
  return 0;
}

SpareKeys::SpareKeys(Display* display, const std::vector<KeySym>& syms) : mDisplay(display)
{
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  auto sym = syms.begin();
  for (int code = minCode; code <= maxCode && sym != syms.end(); ++code)
  {
    bool empty = true;
    // A code counts as empty only when every one of its perCode symbols is NoSymbol.
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
    if (!empty) continue;
    KeySym bound = *sym++;
    // One symbol per code, so it lands in the first, unshifted column.
    XChangeKeyboardMapping(display, code, 1, &bound, 1);
    mCodes.push_back(static_cast<KeyCode>(code));
  }
  XFree(map);
  // The new mapping must reach the server before any test types on these codes.
  XSync(display, False);
}

SpareKeys::~SpareKeys()
{
  for (KeyCode code : mCodes)
  {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(mDisplay, code, 1, &none, 1);
  }
  XSync(mDisplay, False);
}
