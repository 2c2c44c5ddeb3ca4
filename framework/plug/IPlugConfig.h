#pragma once

#include <cstdint>

// The compiled-in configuration record a product hands to the plug-in layer.
// Everything here is constant data of the product; the layer never changes it.
struct IPlugConfig
{
  int nParams = 0;
  int nPresets = 1;
  const char* channelIOStr = "";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0; // major << 16 | minor << 8 | bugfix
  int uniqueID = 0;      // four-character code, first character most significant
  int mfrID = 0;
  int latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = true;
  int plugType = 0;
  bool plugHasUI = true;
  int plugWidth = 0;
  int plugHeight = 0;
  bool plugHostResize = false;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  const char* bundleID = "";

  // Identity the VST3 module publishes for this product.
  uint32_t processorUIDWords[2] = {0, 0};     // first two words of the effect class id
  uint32_t compatibilityUIDWords[2] = {0, 0}; // first two words of the compatibility class id
  const char* vendorURL = "";
  const char* vendorEmail = "";
  const char* subCategories = "";
  const char* versionString = "";
  const char* sdkVersionString = "";
};

// Defined by the product: its configuration record.
const IPlugConfig& GetPlugConfig();
