#pragma once

#include <string>

// The bundle's resource folder, found from the path of the module that holds this code:
// <bundle>/Contents/x86_64-linux/<module>.so gives <bundle>/Contents/Resources.
// Empty when the module's path cannot be found.
std::string BundleResourcePath();
