#pragma once

#include <string>

#include "framework/plug/IPlugBase.h"

// The about box: a plain-text summary of the product, its plug-in format, the host and the
// current audio set-up. Composition is separate from showing, so the text is testable
// without an editor. Main thread only: the set-up values are read without a lock.

inline constexpr const char* kAboutTitle = "About";

// Everything the about text shows, read at the moment the box is asked for.
struct AboutInputs
{
  std::string maker;
  std::string pluginName;
  std::string version;
  std::string buildDate; // "Jan 23 2026"
  std::string buildTime; // "16:47:34"
  std::string apiName;   // "VST3"
  std::string archName;  // "x64"
  EHost host = -1;
  int connectedInputs = 0;
  int connectedOutputs = 0;
  int totalInputs = 0;
  int totalOutputs = 0;
  int latencySamples = 0;
  double sampleRate = 44100.0;
  int blockSize = 0;
};

// The host's display name; "Unknown" for 0, -1 and every identifier above 68.
const char* HostDisplayName(EHost host);

// The current values of the plug-in, with this build's date, time, format and architecture.
AboutInputs AboutInputsFromPlug(const IPlugBase& plug);

// The box's text: one line per item, each closed by "\n".
std::string ComposeAboutText(const AboutInputs& in);
