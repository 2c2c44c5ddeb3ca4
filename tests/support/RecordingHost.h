/*
 * Stands in for the host: each notification the plug-in sends is appended to one list in call
 * order and tagged with its kind, so a test can afterwards count one kind or read the kinds seen
 * for one parameter.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/plug/IPlugBase.h"

// Records what the plug-in tells the host.
struct RecordingHost : IPlugAPIHost
{
  struct Event
  {
    char kind; // 'b' begin, 'p' perform, 'e' end, 's' state changed (paramIdx -1)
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
  void InformHostOfStateChange() override { events.push_back({'s', -1, 0.0}); }

  int Count(char kind) const
  {
    int n = 0;
    for (const Event& e : events) n += e.kind == kind ? 1 : 0;
    return n;
  }

  // Joins the kinds for one parameter in call order: a gesture on parameter 1 gives "bpe", and -1
  // picks out the state changes.
  std::string KindsFor(int paramIdx) const
  {
    std::string kinds;
    for (const Event& e : events)
      if (e.paramIdx == paramIdx) kinds += e.kind;
    return kinds;
  }
};
