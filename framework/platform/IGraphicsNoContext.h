#pragma once

#include "framework/platform/IGraphicsHeadless.h"

// A headless graphics object whose drawing context can never be created, as when the
// platform's drawing surface fails: the window opens, nothing can be drawn.
class IGraphicsNoContext : public IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;

protected:
  bool CreateDrawingSurface(int /*widthPx*/, int /*heightPx*/) override { return false; }
};
