#include "framework/graphics/BitmapStore.h"

#include <map>
#include <mutex>
#include <utility>

#include "framework/graphics/APIBitmap.h"

namespace
{
using Key = std::pair<std::string, int>; // path, scale

struct Store
{
  std::mutex mutex;
  std::map<Key, std::weak_ptr<const APIBitmap>> held;
  uint64_t decodes = 0;
};

// Destroyed when the module is unloaded, after every editor has gone.
Store& TheStore()
{
  static Store store;
  return store;
}

// Frees a bitmap whose last holder let it go, and forgets its file unless the file was
// decoded anew in the meantime.
struct Forget
{
  Key key;
  void operator()(const APIBitmap* bitmap) const
  {
    {
      Store& store = TheStore();
      const std::lock_guard lock(store.mutex);
      const auto it = store.held.find(key);
      if (it != store.held.end() && it->second.expired()) store.held.erase(it);
    }
    delete bitmap;
  }
};
} // namespace

std::shared_ptr<const APIBitmap> BitmapStore::Get(const std::string& path, int scale)
{
  Store& store = TheStore();
  const std::lock_guard lock(store.mutex);
  Key key(path, scale);
  auto it = store.held.find(key);
  if (it != store.held.end())
    if (std::shared_ptr<const APIBitmap> held = it->second.lock()) return held;
  // Decoded under the lock: two editors that open at once wait for each other rather than
  // decode the same file twice (hosts open editors on one thread, so they seldom wait).
  std::unique_ptr<APIBitmap> decoded = APIBitmap::LoadPNG(path, scale);
  ++store.decodes;
  if (!decoded) return nullptr;
  std::shared_ptr<const APIBitmap> shared(decoded.release(), Forget{key});
  if (it != store.held.end())
    it->second = shared;
  else
    store.held.emplace(std::move(key), shared);
  return shared;
}

uint64_t BitmapStore::Decodes()
{
  Store& store = TheStore();
  const std::lock_guard lock(store.mutex);
  return store.decodes;
}

std::vector<std::string> BitmapStore::Held()
{
  Store& store = TheStore();
  const std::lock_guard lock(store.mutex);
  std::vector<std::string> paths;
  for (const auto& [key, bitmap] : store.held)
    if (!bitmap.expired()) paths.push_back(key.first);
  return paths;
}
