#pragma once

#include <new>

#include "pluginterfaces/base/funknown.h"

namespace qv::vst3
{
// Runs a host call's body so that no C++ exception crosses the VST3 boundary.
template <class Body>
Steinberg::tresult Guarded(Body&& body) noexcept
{
  try
  {
    return body();
  }
  catch (const std::bad_alloc&)
  {
    return Steinberg::kOutOfMemory;
  }
  catch (...)
  {
    return Steinberg::kInternalError;
  }
}
} // namespace qv::vst3
