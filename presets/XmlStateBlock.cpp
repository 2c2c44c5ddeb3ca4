#include <algorithm>

#include "framework/plug/IPlugBase.h"
#include "presets/ChunkFields.h"
#include "presets/XmlParse.h"
#include "presets/XmlPreset.h"
#include "presets/XmlPresetFile.h"

namespace
{
bool AppendBlock(IByteChunk& chunk, const std::string& text)
{
  if (text.empty()) return false;
  chunkfields::PutU32(chunk, static_cast<uint32_t>(text.size()));
  chunk.PutBytes(text.data(), static_cast<int>(text.size()));
  return true;
}

std::string PluginVersion(const IPlugBase& plug)
{
  std::string version;
  plug.GetPluginVersionStr(version);
  return version;
}
} // namespace

bool IXMLParameters::WriteStateXml(const IPlugBase& plug, IByteChunk& chunk)
{
  return AppendBlock(chunk, PrintPresetXml(plug, plug.GetPluginName(), PluginVersion(plug), plug.GetPresetName(0),
                                           CurrentValues(plug), nullptr, nullptr));
}

bool IXMLParameters::ParamsToXmlChunk(const IPlugBase& plug, const std::vector<double>& values, IByteChunk& chunk,
                                      const char* presetName)
{
  return AppendBlock(chunk,
                     PrintPresetXml(plug, plug.GetPluginName(), PluginVersion(plug), presetName, values, nullptr, nullptr));
}

int IXMLParameters::ReadStateXml(IPlugBase& plug, const IByteChunk& chunk, int pos, bool filter,
                                 const SelectedParamRow* table)
{
  uint32_t length = 0;
  if (!chunkfields::GetU32(chunk, pos, length)) return 0;
  const int64_t textPos = static_cast<int64_t>(pos) + 4;
  // A length that is negative as the framework's 32-bit string length, or that reaches
  // beyond the chunk, leaves no text, and an empty text does not parse.
  if (length > 0x7FFFFFFFu || !chunkfields::Fits(chunk, textPos, length)) return 0;
  const std::string text(reinterpret_cast<const char*>(chunk.GetData()) + textPos, length);

  // The text is read as bytes, as the preset files are: the printer writes a preset name as
  // the bytes it was given. Read as UTF-8, a byte of a name that is not UTF-8 (a file named
  // in another encoding) takes the bytes after it along as one character: the closing quote,
  // which would lose the whole state, or an escape, which would change the name.
  TiXmlDocument doc;
  XmlPresetContent content;
  if (!ParseXmlBounded(doc, text.c_str(), TIXML_ENCODING_LEGACY) || !ReadPresetDocument(doc, plug, nullptr, content))
    return 0;

  if (IPreset* slot = plug.GetPreset(0))
    slot->mName = content.mPresetName.substr(0, IPreset::kMaxPresetNameLen);
  for (const XmlPresetValue& v : content.mValues)
  {
    if (filter && !FilterAdmits(table, plug, v.mParamIdx)) continue;
    plug.GetParam(v.mParamIdx)->Set(v.mValue);
  }
  plug.OnParamReset(kPresetRecall);
  return static_cast<int>(textPos + length);
}
