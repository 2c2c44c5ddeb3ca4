#pragma once

#include <vector>

#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace qvhost
{
// One parameter's points within a block. Capacity is fixed up front so that handing
// changes to process allocates nothing.
class ParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
  explicit ParamValueQueue(int capacity = 64) { mPoints.reserve(static_cast<size_t>(capacity)); }
  virtual ~ParamValueQueue() = default;

  void Reset(Steinberg::Vst::ParamID id) { mId = id; mPoints.clear(); }

  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
  Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                         Steinberg::Vst::ParamValue& value) override;
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                         Steinberg::int32& index) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
  struct Point
  {
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
  };
  Steinberg::Vst::ParamID mId = 0;
  std::vector<Point> mPoints;
};

// The changes of one block, queue per parameter in the order they were first added.
class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
  explicit ParameterChanges(int maxQueues = 64);
  virtual ~ParameterChanges() = default;

  void Clear() { mUsed = 0; }
  // Appends a point to the parameter's queue; false when the fixed capacity is full.
  bool AddPoint(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);

  Steinberg::int32 PLUGIN_API getParameterCount() override { return mUsed; }
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                Steinberg::int32& index) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
  std::vector<ParamValueQueue> mQueues;
  Steinberg::int32 mUsed = 0;
};
} // namespace qvhost
