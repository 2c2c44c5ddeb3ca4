#include "presets/StateChunk.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/plug/IPlugBase.h"
#include "presets/ChunkFields.h"
#include "presets/XmlPreset.h"

using namespace chunkfields;

namespace
{
constexpr uint32_t kVersion = 1;
// A sub-chunk's size counts its version and length fields before the bytes.
constexpr int64_t kSubChunkFields = 8;
// A sub-chunk's tag and size field, which its size does not count.
constexpr int64_t kSubChunkHeader = 8;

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

// The nearer of the two ends a sub-chunk at pos can have: where its size field ends it and,
// for a "QVE0" sub-chunk, where its label length does (the same place when it is well
// formed). A field the chunk does not hold gives the end of the fields before it, which
// lies beyond the chunk as well.
int64_t NearerSubChunkEnd(const IByteChunk& chunk, int64_t pos)
{
  uint32_t size = 0, length = 0;
  if (!GetU32(chunk, pos + 4, size)) return pos + kSubChunkHeader;
  const int64_t bySize = PaddedEnd(pos + kSubChunkHeader, size);
  if (!HasTag(chunk, pos, "QVE0")) return bySize;
  const int64_t lengthEnd = pos + kSubChunkHeader + kSubChunkFields;
  if (!GetU32(chunk, pos + 12, length)) return std::min(bySize, lengthEnd);
  return std::min(bySize, lengthEnd + length + (length & 1u));
}

// Whether the RIFF size gives the end where the writer put what comes after the state (a
// host project's bypass flag). The container ends right after the XML block (the preset
// form), or after the sub-chunk there, within the chunk. A "QVE0" size and label length that
// disagree are damage after the parameters: either end will do. A chunk that ends before
// the sub-chunk by both (a stream cut inside the label) cannot tell, and whoever reads on
// at the end finds nothing there. An end on a "QVE0" tag is never taken: what follows the
// state would be read from the label.
bool RiffEndAgrees(const IByteChunk& chunk, int64_t xmlEnd, int64_t riffEnd)
{
  if (riffEnd > std::numeric_limits<int>::max() || HasTag(chunk, riffEnd, "QVE0")) return false;
  if (riffEnd == xmlEnd) return true;
  if (riffEnd < xmlEnd + kSubChunkHeader) return false;
  const int64_t nearer = NearerSubChunkEnd(chunk, xmlEnd);
  if (nearer > chunk.Size()) return true;
  return nearer <= riffEnd && riffEnd <= chunk.Size();
}

// The label of a "QVE0" sub-chunk at pos that lies whole, pad byte included, within the
// chunk (the container holds it whenever it does: RiffEndAgrees). False for anything else
// (no "QVE0", another version, a size that disagrees with the length, a cut): the current
// label stays, and the parameters read before it keep the project's settings.
bool ReadLabel(const IByteChunk& chunk, int64_t pos, std::string& label)
{
  uint32_t size = 0, version = 0, length = 0;
  if (!HasTag(chunk, pos, "QVE0") || !GetU32(chunk, pos + 4, size) || !GetU32(chunk, pos + 8, version) ||
      !GetU32(chunk, pos + 12, length))
    return false;
  if (version != kVersion || size != kSubChunkFields + length) return false;
  if (PaddedEnd(pos + kSubChunkHeader, size) > chunk.Size()) return false;
  const char* bytes = reinterpret_cast<const char*>(chunk.GetData()) + pos + 16;
  label.assign(bytes, strnlen(bytes, length));
  return true;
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

  // Everything up to the end of the XML block is checked before anything is restored.
  uint32_t riffSize = 0, riffVersion = 0;
  if (!GetU32(chunk, p + 4, riffSize) || !GetU32(chunk, p + 8, riffVersion) || riffVersion != kVersion) return -1;
  if (!HasTag(chunk, p + 12, "QVCM") || !HasTag(chunk, p + 16, "QVCS")) return -1;
  uint32_t qvcsSize = 0, qvcsVersion = 0, xmlLength = 0;
  if (!GetU32(chunk, p + 20, qvcsSize) || !GetU32(chunk, p + 24, qvcsVersion) || !GetU32(chunk, p + 28, xmlLength))
    return -1;
  if (qvcsVersion != kVersion || qvcsSize != kSubChunkFields + xmlLength) return -1;
  const int64_t e = PaddedEnd(p + 24, qvcsSize);
  const int64_t riffEnd = PaddedEnd(p + 8, riffSize);
  if (e > chunk.Size() || !RiffEndAgrees(chunk, e, riffEnd)) return -1;

  // An XML block that does not read leaves the parameters alone; the label is still taken.
  IXMLParameters::ReadStateXml(plug, chunk, static_cast<int>(p + 28), filter, table);
  std::string label;
  if (ReadLabel(chunk, e, label)) trackLabel = label;
  return static_cast<int>(riffEnd);
}
