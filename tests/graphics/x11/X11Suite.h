#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

// What the suites in a real X server share.

// A suite whose tests share one connection, null without a display. Xvfb may refuse a
// connection while it still tears down one another suite has just closed: a refusal is tried
// again for a while.
class X11Suite : public testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static inline Display* sDisplay = nullptr;
};

// An error handler standing for the host's own, installed by a test: it counts the errors
// that reach it, which the editor's own requests must never do.
extern int gHostErrors;
int CountHostError(Display*, XErrorEvent*);

// Key symbols put on key codes the server's keyboard leaves empty, as a user's layout puts
// them on keys (Xvfb's keyboard has none of another script's letters); the codes are left
// empty again at the end. The first symbol of each code is typed without Shift.
class SpareKeys
{
public:
  SpareKeys(Display* display, const std::vector<KeySym>& syms);
  ~SpareKeys();
  SpareKeys(const SpareKeys&) = delete;
  SpareKeys& operator=(const SpareKeys&) = delete;

  // The key code of syms[i]; 0 when the keyboard had no empty code left.
  KeyCode Code(size_t i) const { return i < mCodes.size() ? mCodes[i] : 0; }

private:
  Display* mDisplay;
  std::vector<KeyCode> mCodes;
};
