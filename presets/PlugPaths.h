#pragma once

#include <string>

class IPlugBase;

// The per-user product folder and its "VST3" sub-folder, plus the last version check's reply.
// Main thread only.
struct IMPlugPaths
{
  char mUpdateReply[1024] = {};
  int mUpdateStatus = -1;
  IPlugBase* mOwner = nullptr;
  std::string mProductFolder;
  std::string mVST3Folder;
};
