// The bundle offers the host an editor view only once the product has an editor to put in it.
#include <gtest/gtest.h>

#include "VstTestSupport.h"

using namespace Steinberg;

TEST(EditorOffer, NoViewWithoutAnEditorAndNoneOfAnotherKind)
{
  auto effect = MakeBundleEffect();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Controller()->createView(Vst::ViewType::kEditor), nullptr);
  EXPECT_EQ(effect->Controller()->createView("other"), nullptr);
  EXPECT_EQ(effect->Controller()->createView(nullptr), nullptr);
}
