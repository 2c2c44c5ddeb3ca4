#pragma once

#include "framework/plug/IPlugBase.h"

// Host identifiers that some behaviour depends on.
enum EHostId : int
{
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostCakewalk = 5,
  kHostArdour = 28,
  kHostWaveLab = 31,
  kHostWaveLabElements = 32,
  kHostAudacity = 39,
  kHostMixbus32C = 51,
  kHostMixbus = 68
};

// The identifier for a host's name: the first match text of an ordered table found
// anywhere in the lower-cased name, 0 when none is.
EHost LookUpHost(const char* name);
