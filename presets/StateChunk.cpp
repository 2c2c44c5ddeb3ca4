#include "presets/StateChunk.h"

#include <cstring>

#include "framework/plug/IPlugBase.h"
#include "presets/ChunkFields.h"
#include "presets/XmlPreset.h"

using namespace chunkfields;

namespace
{
constexpr uint32_t kVersion = 1;
// A sub-chunk's size counts its version and length fields before the bytes.
constexpr int64_t kSubChunkFields = 8;

struct OpenSubChunk
{
  int mSizePos;
  int mVersionPos;
};

OpenSubChunk BeginSubChunk(IByteChunk& chunk, const char (&tag)[5])
{
  PutTag(chunk, tag);
  const int sizePos = chunk.Size();
  PutU32(chunk, 0);
  const int versionPos = chunk.Size();
  PutU32(chunk, kVersion);
  return {sizePos, versionPos};
}

// Writes the size of everything after the version field's position, then the pad byte.
void EndSubChunk(IByteChunk& chunk, const OpenSubChunk& sub)
{
  const uint32_t size = static_cast<uint32_t>(chunk.Size() - sub.mVersionPos);
  SetU32(chunk, sub.mSizePos, size);
  if (size & 1u)
  {
    const uint8_t pad = 0;
    chunk.PutBytes(&pad, 1);
  }
}

// Opens the RIFF container and its "QVCS" sub-chunk, up to the XML block.
OpenSubChunk BeginContainer(IByteChunk& chunk, OpenSubChunk& qvcs)
{
  const OpenSubChunk riff = BeginSubChunk(chunk, "RIFF");
  PutTag(chunk, "QVCM");
  qvcs = BeginSubChunk(chunk, "QVCS");
  return riff;
}

int64_t PaddedEnd(int64_t versionPos, uint32_t size)
{
  return versionPos + size + (size & 1u);
}
} // namespace

bool WriteStateChunk(const IPlugBase& plug, const std::string& trackLabel, IByteChunk& chunk)
{
  OpenSubChunk qvcs{};
  const OpenSubChunk riff = BeginContainer(chunk, qvcs);
  const bool xmlWritten = IXMLParameters::WriteStateXml(plug, chunk);
  EndSubChunk(chunk, qvcs);

  const OpenSubChunk qve0 = BeginSubChunk(chunk, "QVE0");
  PutU32(chunk, static_cast<uint32_t>(trackLabel.size()));
  chunk.PutBytes(trackLabel.data(), static_cast<int>(trackLabel.size()));
  EndSubChunk(chunk, qve0);

  EndSubChunk(chunk, riff);
  return xmlWritten;
}

void AppendPresetChunk(const IPlugBase& plug, IByteChunk& chunk, std::vector<double> values, const char* presetName)
{
  values.resize(static_cast<size_t>(plug.NParams()), kValueNotSet);
  for (int i = 0; i < plug.NParams(); ++i)
  {
    double& v = values[static_cast<size_t>(i)];
    if (v == kValueNotSet) v = plug.GetParam(i)->GetDefault();
  }
  OpenSubChunk qvcs{};
  const OpenSubChunk riff = BeginContainer(chunk, qvcs);
  IXMLParameters::ParamsToXmlChunk(plug, values, chunk, presetName);
  EndSubChunk(chunk, qvcs);
  EndSubChunk(chunk, riff);
}

int ReadStateChunk(IPlugBase& plug, std::string& trackLabel, const IByteChunk& chunk, int startPos, bool filter,
                   const SelectedParamRow* table)
{
  const int64_t p = startPos;
  if (chunk.Size() <= 0 || !HasTag(chunk, p, "RIFF")) return startPos;

  // The whole structure is checked before anything is restored.
  uint32_t riffSize = 0, riffVersion = 0;
  if (!GetU32(chunk, p + 4, riffSize) || !GetU32(chunk, p + 8, riffVersion) || riffVersion != kVersion) return -1;
  const int64_t riffEnd = PaddedEnd(p + 8, riffSize);
  if (riffEnd > chunk.Size() || !HasTag(chunk, p + 12, "QVCM") || !HasTag(chunk, p + 16, "QVCS")) return -1;

  uint32_t qvcsSize = 0, qvcsVersion = 0, xmlLength = 0;
  if (!GetU32(chunk, p + 20, qvcsSize) || !GetU32(chunk, p + 24, qvcsVersion) || !GetU32(chunk, p + 28, xmlLength))
    return -1;
  if (qvcsVersion != kVersion || qvcsSize != kSubChunkFields + xmlLength) return -1;
  const int64_t e = PaddedEnd(p + 24, qvcsSize);
  if (e > riffEnd) return -1;

  bool hasLabel = false;
  std::string label;
  if (e + 4 <= riffEnd && HasTag(chunk, e, "QVE0"))
  {
    uint32_t qve0Size = 0, qve0Version = 0, labelLength = 0;
    if (e + 16 > riffEnd || !GetU32(chunk, e + 4, qve0Size) || !GetU32(chunk, e + 8, qve0Version) ||
        !GetU32(chunk, e + 12, labelLength))
      return -1;
    if (qve0Version != kVersion || qve0Size == 0) return -1;
    // A label whose length runs past the container or disagrees with its sub-chunk is the
    // only damage: the project keeps its settings and the current label.
    hasLabel = qve0Size == kSubChunkFields + labelLength && PaddedEnd(e + 8, qve0Size) <= riffEnd;
    if (hasLabel)
    {
      const char* bytes = reinterpret_cast<const char*>(chunk.GetData()) + e + 16;
      label.assign(bytes, strnlen(bytes, labelLength));
    }
  }

  // An XML block that does not read leaves the parameters alone; the label is still taken.
  IXMLParameters::ReadStateXml(plug, chunk, static_cast<int>(p + 28), filter, table);
  if (hasLabel) trackLabel = label;
  return static_cast<int>(riffEnd);
}
