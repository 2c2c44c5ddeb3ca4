// Preset XML from every place it comes from: a preset file (loaded, checked and read into a
// store entry), the XML block of a state chunk, and the XML node tree.
#include <unistd.h>

#include <cstdio>

#include "FuzzSupport.h"
#include "presets/PresetFiles.h"
#include "presets/XmlNodeTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Quarvel2& plug = FuzzPlug();
  const std::string text = Bytes(data, size);

  static const std::string path = plug.GetProductFolder() + "/fuzz.qvs";
  if (FILE* file = std::fopen(path.c_str(), "wb"))
  {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  const IXMLPreset& xml = plug.GetXMLPreset();
  std::string name;
  xml.LoadPresetFileAndApply(plug, path.c_str(), &name, false, true, false, false, nullptr);
  xml.LoadPresetFileAndApply(plug, path.c_str(), &name, false, false, false, false, nullptr);
  PresetEntry entry;
  LoadPresetFileIntoSlot(xml, plug, &entry, path.c_str(), true);

  IByteChunk chunk;
  const uint32_t length = static_cast<uint32_t>(size);
  chunk.PutBytes(&length, 4);
  chunk.PutBytes(data, static_cast<int>(size));
  IXMLParameters::ReadStateXml(plug, chunk, 0, size % 2 == 0, SelectedParamTable);

  const std::string terminated = text.substr(0, text.find('\0'));
  if (auto tree = ParseXmlTree(terminated.c_str(), terminated.size(), nullptr))
  {
    for (XmlNodeRecord* node = XmlTreeRoot(tree.get()); node; node = node->mNextSibling)
      FreeXmlString(DupXmlAttrValue(node, "name"));
    ReleaseXmlTree(tree.get());
  }
  return 0;
}
