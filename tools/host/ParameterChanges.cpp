/*
 * Holds one block's parameter changes for a VST3 processor in storage sized up front: AddPoint
 * finds or claims a parameter's queue through addParameterData, then appends the point to it.
 * Clear only rewinds the used count, and a reused queue is emptied by Reset when it is claimed
 * again. Reference counting is a no-op, so the owner controls lifetime.
 */
#include "ParameterChanges.h"

namespace qvhost
{
using namespace Steinberg;

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
  if (index < 0 || index >= getPointCount()) return kInvalidArgument;
  sampleOffset = mPoints[static_cast<size_t>(index)].offset;
  value = mPoints[static_cast<size_t>(index)].value;
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index)
{
  // Refusing once size reaches the reserved capacity keeps push_back from reallocating; with the
  // default 64, the 65th point fails.
  if (mPoints.size() == mPoints.capacity()) return kOutOfMemory;
  index = getPointCount();
  mPoints.push_back({sampleOffset, value});
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IParamValueQueue::iid))
  {
    *obj = static_cast<Vst::IParamValueQueue*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

ParameterChanges::ParameterChanges(int maxQueues)
  : mQueues(static_cast<size_t>(maxQueues))
{
}

bool ParameterChanges::AddPoint(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value)
{
  int32 index = 0;
  Vst::IParamValueQueue* queue = addParameterData(id, index);
  int32 pointIndex = 0;
  return queue && queue->addPoint(sampleOffset, value, pointIndex) == kResultOk;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
  // Only the first mUsed queues are live; slots past them may still hold points from before Clear.
  return index >= 0 && index < mUsed ? &mQueues[static_cast<size_t>(index)] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
  // A repeated id returns its existing queue and index, so a parameter's points collect in one
  // queue, ordered by first addition.
  for (int32 i = 0; i < mUsed; ++i)
    if (mQueues[static_cast<size_t>(i)].getParameterId() == id)
    {
      index = i;
      return &mQueues[static_cast<size_t>(i)];
    }
  if (mUsed >= static_cast<int32>(mQueues.size())) return nullptr;
  index = mUsed++;
  mQueues[static_cast<size_t>(index)].Reset(id);
  return &mQueues[static_cast<size_t>(index)];
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IParameterChanges::iid))
  {
    *obj = static_cast<Vst::IParameterChanges*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}
} // namespace qvhost
