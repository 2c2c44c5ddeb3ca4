#pragma once

// Where a parameter change comes from. The values are part of the hook's contract.
enum EParamSource
{
  kReset = 0,        // OnParamReset at initialisation: every parameter once
  kHost = 1,         // automation arriving with an audio block (audio thread)
  kPresetRecall = 2, // OnParamReset after a state restore or preset recall
  kUI = 3            // the editor's controls and command indexes
};

enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// Plug-in types of the configuration record.
enum EPlugType
{
  kPlugTypeEffect = 0,
  kPlugTypeInstrument = 1,
  kPlugTypeMIDIEffect = 2
};
