#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Quarvel2.h"

// Records what the plug-in tells the host.
struct RecordingHost : IPlugAPIHost
{
  struct Event
  {
    char kind; // 'b' begin, 'p' perform, 'e' end
    int paramIdx;
    double value;
  };
  std::vector<Event> events;

  void BeginInformHostOfParamChange(int paramIdx) override { events.push_back({'b', paramIdx, 0.0}); }
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override
  {
    events.push_back({'p', paramIdx, normalizedValue});
  }
  void EndInformHostOfParamChange(int paramIdx) override { events.push_back({'e', paramIdx, 0.0}); }
  bool EditorResizeFromDelegate(int, int) override { return false; }

  std::string KindsFor(int paramIdx) const
  {
    std::string kinds;
    for (const Event& e : events)
      if (e.paramIdx == paramIdx) kinds += e.kind;
    return kinds;
  }
};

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
