#pragma once

#include <string>
#include <vector>

#include "framework/plug/IByteChunk.h"
#include "presets/SelectedParamTable.h"

class IPlugBase;

// The plug-in's state in a RIFF-shaped, little-endian container starting at any position
// of a byte chunk:
//   "RIFF" size version=1 "QVCM"
//     "QVCS" size=8+L version=1 L <XML text of the parameters> [pad]
//     "QVE0" size=8+N version=1 N <track label>               [pad]   (host-state form only)
// Each size counts the bytes after it up to the end of its chunk; an odd size is followed
// by one zero byte. The host-state form keeps the host's project; the preset form (no
// "QVE0") fills the entries of the preset store, so recalling a preset keeps the label.
// Every byte of both forms is a contract with saved projects. Main thread only.

// Marks an entry of a values array as "not set": the parameter's default is written.
constexpr double kValueNotSet = 9.999e-8;

// Appends the host-state form of the current values (named after framework preset slot 0)
// and the label. False when the XML text came out empty; the fields written stay.
bool WriteStateChunk(const IPlugBase& plug, const std::string& trackLabel, IByteChunk& chunk);

// Appends the preset form of a values array (one entry per parameter; kValueNotSet entries
// take the parameter's default) under the preset name.
void AppendPresetChunk(const IPlugBase& plug, IByteChunk& chunk, std::vector<double> values, const char* presetName);

// Reads either form at startPos and returns the position after it (after its pad byte),
// as the RIFF size gives it.
//  - startPos itself, with nothing read, when no "RIFF" tag starts there;
//  - -1, with nothing changed, for damage up to the end of the XML block: a field cut off,
//    a wrong form type, tag or version, an XML size that disagrees with its length field,
//    or a RIFF size that does not end right after the XML block or, within the chunk, after
//    the sub-chunk there (as its size or, for "QVE0", its label length ends it), or that
//    ends on a "QVE0" tag;
//  - else the parameters are restored through ReadStateXml (with filter, only those the
//    table admits; an XML block that fails to read changes no parameter) and, in the
//    host-state form, the label (up to its first zero byte). Damage after the XML block
//    (a "QVE0" version or size, a label length, a cut inside the label) keeps the current
//    label; a chunk that ends inside the label is answered with the end beyond it.
int ReadStateChunk(IPlugBase& plug, std::string& trackLabel, const IByteChunk& chunk, int startPos, bool filter,
                   const SelectedParamRow* table);
