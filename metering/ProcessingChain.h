#pragma once

#include <list>
#include <memory>

// A chain that runs a list of processors one after another over channel buffers.
// Lifecycle: CreateProcessorList, then AppendProcessor / ConfigureChain, then ProcessChain per block,
// DestroyProcessorList (or the chain's destruction) at the end. A chain and its processors belong
// to one thread at a time; ProcessChain allocates its scratch buffers in every call, so it is not
// meant for the audio thread.

// One stage of the chain. Process reads the chain's scratch buffers and writes the outputs; both hold
// the channel count last passed to SetChannelCount.
class ChainProcessor
{
public:
  virtual ~ChainProcessor() = default;
  virtual void Process(const double* const* inputs, double* const* outputs, int frames) = 0;
  virtual void SetChannelCount(int channels) = 0;
  virtual void SetIntegerSetting(int value) = 0;
  virtual void SetRealSetting(double value) = 0;
  virtual bool IsEnabled() const = 0;
};

// Owning, ordered list of processors with a cursor: GetProcessor walks from the last position it
// visited, so stepping through the list index by index costs one step each.
class ProcessorList
{
public:
  using Container = std::list<std::unique_ptr<ChainProcessor>>;

  ProcessorList() = default;
  ProcessorList(const ProcessorList&) = delete; // the cursor points into this list's own nodes
  ProcessorList& operator=(const ProcessorList&) = delete;

  // Appends and moves the cursor to the new processor; returns the new count.
  int Append(std::unique_ptr<ChainProcessor> processor);
  // The processor at index, clamped to the list (past the end the last, negative the first);
  // null when empty. The cursor moves to it.
  ChainProcessor* At(int index);
  int Count() const { return static_cast<int>(mProcessors.size()); }
  int CursorIndex() const { return mCursorIndex; } // -1 while empty

  Container::const_iterator begin() const { return mProcessors.begin(); }
  Container::const_iterator end() const { return mProcessors.end(); }

private:
  Container mProcessors;
  Container::iterator mCursor = mProcessors.end();
  int mCursorIndex = -1;
};

struct ProcessorChain
{
  int channelCount = 0;
  int integerSetting = 0;
  double realSetting = 0.0;
  std::unique_ptr<ProcessorList> processors; // null until CreateProcessorList
};

// Process-wide flag, false at load; once set it stays set. Any thread.
bool GetGlobalFlag();
void SetGlobalFlag();

// Gives the chain an empty list, deleting any processors it held.
void CreateProcessorList(ProcessorChain& chain);
// Deletes every processor and the list.
void DestroyProcessorList(ProcessorChain& chain);
// Takes ownership and appends (a chain without a list gets one first); returns the new count.
// A null processor is not appended.
int AppendProcessor(ProcessorChain& chain, std::unique_ptr<ChainProcessor> processor);
// See ProcessorList::At; null for a chain without processors.
ChainProcessor* GetProcessor(ProcessorChain& chain, int index);
int ProcessorCount(const ProcessorChain& chain);
// Stores the three values and passes them to every processor, in list order.
void ConfigureChain(ProcessorChain& chain, int channels, int integerSetting, double realSetting);
// Runs one block of frames samples on the chain's channel count. Without processors the inputs are
// copied to the outputs. Otherwise each enabled processor reads what the one before it wrote (the
// first reads the inputs), so the outputs hold the last enabled processor's result; with none
// enabled they are left as they were. Null channel pointers are skipped: the scratch channel then
// reads as zeros.
void ProcessChain(ProcessorChain& chain, const double* const* inputs, double* const* outputs, int frames);
