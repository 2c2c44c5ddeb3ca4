#pragma once

#include <cstdio>
#include <string>

class IPlugBase;

// The per-user product folder and its "VST3" sub-folder, plus the last version check's reply.
// The folders are set once, in the plug-in's constructor, and never change afterwards.
// Main thread only.
struct IMPlugPaths
{
  char mUpdateReply[1024] = {};
  int mUpdateStatus = -1;
  IPlugBase* mOwner = nullptr;
  std::string mProductFolder;
  std::string mVST3Folder;

  // Sets mProductFolder (the user data folder, "/", the owner's product name) and
  // mVST3Folder (mProductFolder + "/VST3") and creates whichever folder is missing, with
  // its missing parents. Errors are not reported: later file operations then find nothing.
  void CreateProductFolders();

  // The value of the key in mProductFolder + "/plugin.ini", or defaultValue. The section is
  // accepted and ignored.
  int ReadIniInt(const char* section, const char* key, int defaultValue) const;
};

// The user data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the home folder from the password database when HOME is unset);
// empty when no home folder is known.
std::string AppSupportPath();

// How far into "plugin.ini" lines are read: a settings file holds a few short lines, and a
// huge file must not stall the creation of every instance.
constexpr long kMaxIniFileBytes = 64 * 1024;

// Reads "plugin.ini" lines (pieces of at most 2047 bytes) that start within the first
// kMaxIniFileBytes bytes of the stream: a line that starts with the key, "=" and an
// integer sets the result; the last such line wins.
int ReadIniIntFromStream(FILE* file, const char* key, int defaultValue);
