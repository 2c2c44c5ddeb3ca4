#include "MeterPeers.h"

#include <cmath>
#include <cstring>

namespace
{

struct Node
{
  explicit Node(LilvNode* n) : node(n) {}
  ~Node() { lilv_node_free(node); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  LilvNode* node;
};

} // namespace

LV2_URID LV2Meter::Map(LV2_URID_Map_Handle handle, const char* uri)
{
  auto* self = static_cast<LV2Meter*>(handle);
  for (size_t i = 0; i < self->mUris.size(); ++i)
    if (self->mUris[i] == uri)
      return static_cast<LV2_URID>(i + 1);
  self->mUris.emplace_back(uri);
  return static_cast<LV2_URID>(self->mUris.size());
}

LV2Meter::LV2Meter(LilvWorld* world, const char* uri, double sampleRate, int maxBlock)
{
  Node pluginUri(lilv_new_uri(world, uri));
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), pluginUri.node);
  if (!plugin)
    return;
  mSequenceType = Map(this, LV2_ATOM__Sequence);
  mChunkType = Map(this, LV2_ATOM__Chunk);
  mInstance = lilv_plugin_instantiate(plugin, sampleRate, mFeatures);
  if (!mInstance)
    return;

  Node audio(lilv_new_uri(world, LV2_CORE__AudioPort));
  Node control(lilv_new_uri(world, LV2_CORE__ControlPort));
  Node atom(lilv_new_uri(world, LV2_ATOM__AtomPort));
  Node input(lilv_new_uri(world, LV2_CORE__InputPort));
  const uint32_t nPorts = lilv_plugin_get_num_ports(plugin);
  std::vector<float> defaults(nPorts, 0.0f);
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
  mControls.assign(nPorts, 0.0f);
  for (uint32_t i = 0; i < nPorts; ++i)
  {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    const bool isInput = lilv_port_is_a(plugin, port, input.node);
    if (lilv_port_is_a(plugin, port, audio.node))
    {
      if (isInput)
        mAudioIn.push_back(static_cast<int>(i));
      else
      {
        mAudioOut.push_back(static_cast<int>(i));
        mOutputs.emplace_back(static_cast<size_t>(maxBlock), 0.0f);
        lilv_instance_connect_port(mInstance, i, mOutputs.back().data());
      }
    }
    else if (lilv_port_is_a(plugin, port, atom.node))
    {
      auto buffer = std::make_unique<AtomBuffer>();
      std::memset(buffer.get(), 0, sizeof(AtomBuffer));
      buffer->sequence.atom.type = mSequenceType;
      buffer->sequence.atom.size = sizeof(LV2_Atom_Sequence_Body);
      lilv_instance_connect_port(mInstance, i, &buffer->sequence);
      (isInput ? mAtomIn : mAtomOut).push_back(std::move(buffer));
    }
    else
    {
      mControls[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
      lilv_instance_connect_port(mInstance, i, &mControls[i]);
    }
  }
  lilv_instance_activate(mInstance);
}

LV2Meter::~LV2Meter()
{
  if (!mInstance)
    return;
  lilv_instance_deactivate(mInstance);
  lilv_instance_free(mInstance);
}

void LV2Meter::Run(const float* left, const float* right, int nFrames)
{
  const float* inputs[2] = {left, right};
  for (size_t i = 0; i < mAudioIn.size(); ++i)
    lilv_instance_connect_port(mInstance, static_cast<uint32_t>(mAudioIn[i]), const_cast<float*>(inputs[i % 2]));
  for (auto& out : mAtomOut)
  {
    out->sequence.atom.type = mChunkType;
    out->sequence.atom.size = sizeof(out->room);
  }
  lilv_instance_run(mInstance, static_cast<uint32_t>(nFrames));
}
