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

  // One block through ProcessBlock with both channels connected; returns the outputs.
  static std::vector<std::vector<double>> RunBlock(Quarvel2& p, const std::vector<std::vector<double>>& input)
  {
    p.SetChannelConnections(kInput, 0, 2, true);
    p.SetChannelConnections(kOutput, 0, 2, true);
    std::vector<std::vector<double>> output(2, std::vector<double>(input[0].size()));
    double* in[2] = {const_cast<double*>(input[0].data()), const_cast<double*>(input[1].data())};
    double* out[2] = {output[0].data(), output[1].data()};
    p.ProcessBlock(in, out, static_cast<int>(input[0].size()));
    return output;
  }

  // A block of silence, as a host delivers it between automation points.
  void RunSilentBlock() { RunBlock(*plug, std::vector<std::vector<double>>(2, std::vector<double>(64, 0.0))); }

  RecordingHost host;
  std::unique_ptr<Quarvel2> plug;
};
