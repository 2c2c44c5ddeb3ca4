#include "X11Suite.h"

#include <chrono>
#include <cstdlib>
#include <thread>

void X11Suite::SetUpTestSuite()
{
  for (int attempt = 0; attempt < 40 && !sDisplay; ++attempt)
  {
    sDisplay = XOpenDisplay(nullptr);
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
