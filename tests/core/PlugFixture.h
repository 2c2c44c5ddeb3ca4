#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Quarvel2.h"
#include "support/RecordingHost.h"


// A fresh plug-in, initialised as a host's initialize would: every parameter through the
// handler with kReset.
class PlugTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plug = std::make_unique<Quarvel2>();
    plug->SetAPIHost(&host);
    plug->OnParamReset(kReset);
  }

  // A change as a host's automation delivers it: value set, then the handler with kHost.
  void Automate(int paramIdx, double value)
  {
    plug->GetParam(paramIdx)->Set(value);
    plug->OnParamChange(paramIdx, kHost, 0);
  }

  // A change from the editor: set, tell the host, handler with kUI.
  void EditFromUI(int paramIdx, double value)
  {
    const IParam* param = plug->GetParam(paramIdx);
    plug->SendParameterValueFromUI(paramIdx, param->ToNormalized(value));
  }

  double Value(int paramIdx) const { return plug->GetParam(paramIdx)->Value(); }

  RecordingHost host;
  std::unique_ptr<Quarvel2> plug;
};
