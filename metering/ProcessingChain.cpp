#include "metering/ProcessingChain.h"

#include "metering/ChannelBuffers.h"

#include <atomic>
#include <iterator>

namespace
{
std::atomic<bool> gGlobalFlag{false};
} // namespace

int ProcessorList::Append(std::unique_ptr<ChainProcessor> processor)
{
  mProcessors.push_back(std::move(processor));
  mCursor = std::prev(mProcessors.end());
  mCursorIndex = Count() - 1;
  return Count();
}

ChainProcessor* ProcessorList::At(int index)
{
  if (mProcessors.empty())
    return nullptr;
  if (index < 0)
    index = 0;
  if (index >= Count())
    index = Count() - 1;
  std::advance(mCursor, index - mCursorIndex);
  mCursorIndex = index;
  return mCursor->get();
}

bool GetGlobalFlag()
{
  return gGlobalFlag.load(std::memory_order_acquire);
}

void SetGlobalFlag()
{
  gGlobalFlag.store(true, std::memory_order_release);
}

void CreateProcessorList(ProcessorChain& chain)
{
  chain.processors = std::make_unique<ProcessorList>();
}

void DestroyProcessorList(ProcessorChain& chain)
{
  chain.processors.reset();
}

int AppendProcessor(ProcessorChain& chain, std::unique_ptr<ChainProcessor> processor)
{
  if (!chain.processors)
    CreateProcessorList(chain);
  if (!processor)
    return chain.processors->Count();
  return chain.processors->Append(std::move(processor));
}

ChainProcessor* GetProcessor(ProcessorChain& chain, int index)
{
  return chain.processors ? chain.processors->At(index) : nullptr;
}

int ProcessorCount(const ProcessorChain& chain)
{
  return chain.processors ? chain.processors->Count() : 0;
}

void ConfigureChain(ProcessorChain& chain, int channels, int integerSetting, double realSetting)
{
  chain.channelCount = channels;
  chain.integerSetting = integerSetting;
  chain.realSetting = realSetting;
  if (!chain.processors)
    return;
  for (const auto& processor : *chain.processors)
  {
    processor->SetChannelCount(channels);
    processor->SetIntegerSetting(integerSetting);
    processor->SetRealSetting(realSetting);
  }
}

void ProcessChain(ProcessorChain& chain, const double* const* inputs, double* const* outputs, int frames)
{
  const int channels = chain.channelCount;
  if (ProcessorCount(chain) == 0)
  {
    CopyChannelBuffers(inputs, outputs, frames, channels, 0);
    return;
  }

  // Cleared on allocation: a channel whose input pointer is null is never copied in, and a processor
  // still reads it.
  ChannelBuffers scratch = AllocateChannelBuffers(frames, channels);
  CopyChannelBuffers(inputs, scratch.Data(), frames, channels, 0);
  for (const auto& processor : *chain.processors)
  {
    if (!processor->IsEnabled())
      continue;
    processor->Process(scratch.Data(), outputs, frames);
    CopyChannelBuffers(outputs, scratch.Data(), frames, channels, 0);
  }
}
