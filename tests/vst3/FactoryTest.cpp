// The module's factory as a host meets it: through the real bundle's exported entry points.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VstTestSupport.h"
#include "framework/vst3/IPluginCompatibility.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

namespace
{
using GetFactoryFunc = IPluginFactory* (*)();

GetFactoryFunc EntryPoint()
{
  return reinterpret_cast<GetFactoryFunc>(dlsym(Bundle().Handle(), "GetPluginFactory"));
}

constexpr uint32 kMakerCode = 0x51784F56;  // 'QxOV'
constexpr uint32 kPluginCode = 0x51783135; // 'Qx15'
constexpr const char* kEffectId = "F2AEE70D00DE4F4E51784F5651783135";
constexpr const char* kCompatibilityId = "F2AEE70F00DE4F4F51784F5651783135";
// "VST", 'Qx15', "quarvel2" and a zero byte.
constexpr const char* kVst2Id = "565354517831357175617276656C3200";
} // namespace

TEST(Factory, RepeatedCallsShareOneFactoryUntilItsLastRelease)
{
  ASSERT_NE(EntryPoint(), nullptr);
  IPluginFactory* first = EntryPoint()();
  IPluginFactory* second = EntryPoint()();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The test module's own reference plus these two.
  EXPECT_EQ(first->addRef(), 4u);
  first->release();
  first->release();
  second->release();
}

TEST(Factory, IsBuiltAgainAfterItsLastRelease)
{
  // Keep the module mapped while the test module lets go of the factory, so that the same
  // module has to build a new one.
  ASSERT_NE(Bundle().Factory(), nullptr);
  const std::string so = qvhost::HostModule::SharedObjectPath(QV_BUNDLE_PATH);
  void* pin = dlopen(so.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(pin, nullptr);
  Bundle().Unload();
  auto getFactory = reinterpret_cast<GetFactoryFunc>(dlsym(pin, "GetPluginFactory"));
  IPluginFactory* factory = getFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->addRef(), 2u); // a fresh factory: only this call's reference before
  factory->release();
  ASSERT_EQ(factory->countClasses(), 2);
  PClassInfo info;
  ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
  EXPECT_STREQ(info.category, "Audio Module Class");
  ASSERT_EQ(factory->getClassInfo(1, &info), kResultOk);
  EXPECT_STREQ(info.category, "Plugin Compatibility Class");
  factory->release();
  std::string error;
  EXPECT_TRUE(Bundle().Load(QV_BUNDLE_PATH, error)) << error;
  dlclose(pin);
}

TEST(Factory, FactoryInformation)
{
  PFactoryInfo info;
  ASSERT_EQ(Bundle().Factory()->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Orvalen");
  EXPECT_EQ(info.flags, 16);
  EXPECT_EQ(std::string(info.url).rfind("https://", 0), 0u);
  EXPECT_NE(std::strchr(info.email, '@'), nullptr);
}

TEST(Factory, ClassEntries)
{
  struct Row
  {
    const char* category;
    const char* id;
  };
  const Row rows[] = {{"Audio Module Class", kEffectId}, {"Plugin Compatibility Class", kCompatibilityId}};
  IPluginFactory3* factory = nullptr;
  ASSERT_EQ(Bundle().Factory()->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory)), kResultOk);
  ASSERT_EQ(factory->countClasses(), 2);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    PClassInfo2 info;
    ASSERT_EQ(factory->getClassInfo2(i, &info), kResultOk);
    EXPECT_STREQ(info.category, rows[i].category);
    EXPECT_EQ(Hex(info.cid), rows[i].id);
    EXPECT_STREQ(info.name, "Quarvel2");
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(info.classFlags, 2u);
    EXPECT_STREQ(info.subCategories, "Fx|Analyzer");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "2.7.0");
    EXPECT_STREQ(info.sdkVersion, "VST 3.7.11");

    PClassInfoW wide;
    ASSERT_EQ(factory->getClassInfoUnicode(i, &wide), kResultOk);
    EXPECT_EQ(Narrow(wide.name), "Quarvel2");
    EXPECT_EQ(Narrow(wide.sdkVersion), "VST 3.7.11");
    EXPECT_EQ(Hex(wide.cid), rows[i].id);
  }
  PClassInfo info;
  EXPECT_EQ(factory->getClassInfo(2, &info), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo(-1, &info), kInvalidArgument);
  factory->release();
}

TEST(Factory, CreateInstanceAnswersOnlyKnownClassesAndInterfaces)
{
  IPluginFactory* factory = Bundle().Factory();
  const FUID effect = FUID(0xF2AEE70D, 0x00DE4F4E, kMakerCode, kPluginCode);
  const FUID unknown = FUID(1, 2, 3, 4);
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_NE(factory->createInstance(unknown.toTUID(), Vst::IComponent::iid, &obj), kResultOk);
  EXPECT_EQ(obj, nullptr);
  obj = reinterpret_cast<void*>(1);
  EXPECT_NE(factory->createInstance(effect.toTUID(), IPluginFactory::iid, &obj), kResultOk);
  EXPECT_EQ(obj, nullptr);
  for (const TUID* iid : {&Vst::IComponent::iid.toTUID(), &Vst::IAudioProcessor::iid.toTUID(),
                          &Vst::IEditController::iid.toTUID(), &FUnknown::iid.toTUID()})
  {
    ASSERT_EQ(factory->createInstance(effect.toTUID(), *iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    // The factory's own reference is gone: one release destroys the instance (ASan checks).
    EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u);
  }
}

TEST(Factory, CompatibilityClassNamesTheVst2Predecessor)
{
  const FUID compatibility = FUID(0xF2AEE70F, 0x00DE4F4F, kMakerCode, kPluginCode);
  void* obj = nullptr;
  ASSERT_EQ(Bundle().Factory()->createInstance(compatibility.toTUID(), INLINE_UID_OF(IPluginCompatibility), &obj),
            kResultOk);
  auto* compat = static_cast<IPluginCompatibility*>(obj);
  MemoryStream stream;
  EXPECT_EQ(compat->getCompatibilityJSON(&stream), kResultOk);
  const std::string text(stream.getData(), static_cast<size_t>(stream.getSize()));
  EXPECT_EQ(text.size(), 96u);
  EXPECT_EQ(text, std::string("[{\"New\": \"") + kEffectId + "\", \"Old\" : [\"" + kVst2Id + "\", ] , }]");

  FUnknown* unknown = nullptr;
  EXPECT_EQ(compat->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&unknown)), kResultOk);
  EXPECT_EQ(unknown->release(), 1u);
  EXPECT_EQ(compat->getCompatibilityJSON(nullptr), kInvalidArgument);
  EXPECT_EQ(compat->release(), 0u);
}

TEST(Factory, ModuleEntryAndExitSucceed)
{
  using EntryFunc = bool (*)(void*);
  using ExitFunc = bool (*)();
  auto entry = reinterpret_cast<EntryFunc>(dlsym(Bundle().Handle(), "ModuleEntry"));
  auto exitFunc = reinterpret_cast<ExitFunc>(dlsym(Bundle().Handle(), "ModuleExit"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(exitFunc, nullptr);
  EXPECT_TRUE(entry(Bundle().Handle()));
  EXPECT_TRUE(exitFunc());
}
