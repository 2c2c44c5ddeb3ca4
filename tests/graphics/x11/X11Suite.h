#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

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
