/*
 * Holds the module's factory information and an ordered list of registered classes, each a
 * class-information record paired with a create function. Hosts read each class's details by index
 * in three forms: an 8-bit copy of the shared fields, the full record, or a UTF-16 conversion.
 * createInstance finds the class by cid, makes the object, asks it for the requested interface,
 * then drops the reference the create function gave. The reference count is atomic, and when the
 * last reference goes the onDestroy callback runs before the object is deleted.
 */
#include "framework/vst3/PluginFactory.h"

#include <cstring>

#include "framework/vst3/Vst3Strings.h"

namespace qv::vst3
{
using namespace Steinberg;

PluginFactory::PluginFactory(const PFactoryInfo& info, std::function<void(PluginFactory*)> onDestroy)
  : mInfo(info)
  , mOnDestroy(std::move(onDestroy))
{
}

void PluginFactory::RegisterClass(const PClassInfo2& info, CreateInstanceFunc create)
{
  // Classes keep their registration order, so a class's index is its registration position. A
  // duplicate cid is stored too, but FindClass only ever returns the first.
  mClasses.push_back({info, create});
}

bool PluginFactory::TryAddRef()
{
  // On failure, compare_exchange_weak reloads count, spurious failures included, so each pass
  // re-checks for zero. A factory whose count has reached zero is never brought back: when a
  // concurrent release takes 1 to 0, the exchange fails, count becomes 0 and the loop returns
  // false.
  uint32 count = mRefCount.load();
  while (count != 0)
  {
    if (mRefCount.compare_exchange_weak(count, count + 1)) return true;
  }
  return false;
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
      FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid))
  {
    // All four interfaces are answered with one IPluginFactory3 pointer, which also serves as each
    // of the older interfaces it extends.
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
  return ++mRefCount;
}

uint32 PLUGIN_API PluginFactory::release()
{
  const uint32 count = --mRefCount;
  if (count == 0)
  {
    // The callback still sees a valid object, because delete comes after it.
    if (mOnDestroy) mOnDestroy(this);
    delete this;
  }
  return count;
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
  if (!info) return kInvalidArgument;
  *info = mInfo;
  return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
  return static_cast<int32>(mClasses.size());
}

namespace
{
// The fields every class-information record shares, in the same 8-bit form.
template <class Info>
void CopyIdentity(const PClassInfo2& src, Info& dest)
{
  // Value-initialising first leaves every field the copies below do not touch zeroed.
  dest = Info();
  std::memcpy(dest.cid, src.cid, sizeof(TUID));
  dest.cardinality = src.cardinality;
  std::memcpy(dest.category, src.category, sizeof(dest.category));
}
} // namespace

tresult PLUGIN_API PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
  // Both a negative index and one equal to the count are rejected.
  if (!info || index < 0 || index >= countClasses()) return kInvalidArgument;
  const PClassInfo2& src = mClasses[static_cast<size_t>(index)].info;
  CopyIdentity(src, *info);
  std::memcpy(info->name, src.name, sizeof(info->name));
  return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
  if (!info || index < 0 || index >= countClasses()) return kInvalidArgument;
  *info = mClasses[static_cast<size_t>(index)].info;
  return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  if (!info || index < 0 || index >= countClasses()) return kInvalidArgument;
  const PClassInfo2& src = mClasses[static_cast<size_t>(index)].info;
  CopyIdentity(src, *info);
  // Only the text fields are widened to UTF-16. Subcategories stay 8-bit, as the structure
  // declares them.
  CopyToUTF16(src.name, info->name, PClassInfo::kNameSize);
  info->classFlags = src.classFlags;
  std::memcpy(info->subCategories, src.subCategories, sizeof(info->subCategories));
  CopyToUTF16(src.vendor, info->vendor, PClassInfoW::kVendorSize);
  CopyToUTF16(src.version, info->version, PClassInfoW::kVersionSize);
  CopyToUTF16(src.sdkVersion, info->sdkVersion, PClassInfoW::kVersionSize);
  return kResultOk;
}

const PluginFactory::ClassEntry* PluginFactory::FindClass(FIDString cid) const
{
  if (!cid) return nullptr;
  for (const ClassEntry& entry : mClasses)
    if (FUnknownPrivate::iidEqual(entry.info.cid, cid)) return &entry;
  return nullptr;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
  // The output is cleared before any check, so every failure path hands back null.
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!iid) return kInvalidArgument;
  const ClassEntry* entry = FindClass(cid);
  // An unknown cid, and a class registered without a create function, both answer kNoInterface.
  if (!entry || !entry->create) return kNoInterface;
  FUnknown* instance = entry->create(nullptr);
  if (!instance) return kOutOfMemory;
  // A successful query adds its own reference. Dropping the create function's reference then
  // leaves the caller as the only holder, and on failure it drops the last reference the create
  // gave.
  const tresult result = instance->queryInterface(iid, obj);
  instance->release();
  // Forces null in case the instance's query wrote to obj while failing.
  if (result != kResultOk) *obj = nullptr;
  return result;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown* /*context*/)
{
  return kNotImplemented;
}
} // namespace qv::vst3
