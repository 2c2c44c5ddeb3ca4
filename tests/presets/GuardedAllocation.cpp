#include "GuardedAllocation.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
struct GuardedBlock
{
  void* data;
  void* base;
  size_t mapped;
};

constexpr int kMaxBlocks = 64;
GuardedBlock gBlocks[kMaxBlocks];
std::atomic<size_t> gGuardSize{0};
std::atomic<int> gGuardedCount{0};

void* GuardedAlloc(size_t size)
{
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t dataPages = (size + page - 1) / page * page;
  const size_t mapped = dataPages + page;
  void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  auto* bytes = static_cast<uint8_t*>(base);
  ::mprotect(bytes + dataPages, page, PROT_NONE);
  void* data = bytes + dataPages - size;
  for (GuardedBlock& block : gBlocks)
  {
    if (block.data) continue;
    block = {data, base, mapped};
    gGuardedCount.fetch_add(1);
    return data;
  }
  ::munmap(base, mapped);
  return nullptr;
}

bool FreeGuarded(void* p)
{
  if (!p) return false;
  for (GuardedBlock& block : gBlocks)
  {
    if (block.data != p) continue;
    ::munmap(block.base, block.mapped);
    block = {};
    return true;
  }
  return false;
}

void* Allocate(size_t size)
{
  if (size != 0 && size == gGuardSize.load(std::memory_order_relaxed))
    if (void* p = GuardedAlloc(size)) return p;
  return std::malloc(size ? size : 1);
}

void Release(void* p)
{
  if (!FreeGuarded(p)) std::free(p);
}
} // namespace

GuardedAllocationScope::GuardedAllocationScope(size_t size)
{
  gGuardedCount = 0;
  gGuardSize = size;
}

GuardedAllocationScope::~GuardedAllocationScope()
{
  gGuardSize = 0;
}

int GuardedAllocationScope::GuardedCount()
{
  return gGuardedCount.load();
}

void* operator new(std::size_t size)
{
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
