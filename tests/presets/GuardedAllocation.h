#pragma once

#include <cstddef>

// While a scope is alive, every operator new of exactly `size` bytes made by this test
// executable returns a block that ends right before a page that cannot be read, so that
// reading even one byte past it stops the test. Meant for text buffers (no alignment is
// kept); other sizes are allocated as usual.
class GuardedAllocationScope
{
public:
  explicit GuardedAllocationScope(size_t size);
  ~GuardedAllocationScope();
  GuardedAllocationScope(const GuardedAllocationScope&) = delete;
  GuardedAllocationScope& operator=(const GuardedAllocationScope&) = delete;

  // How many blocks were guarded, so that a test can show its buffer was one of them.
  static int GuardedCount();
};
