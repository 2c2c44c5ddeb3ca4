#pragma once

#include <string>

// The local path of the first "file://" address of a "text/uri-list" (lines separated by
// CR LF, comment lines starting with '#'), percent-escapes decoded. Addresses of another
// scheme or of another host are skipped; empty when none is left.
std::string FirstLocalPathFromUriList(const std::string& uriList);
