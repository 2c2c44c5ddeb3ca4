#pragma once
// What the documentation tests read: files, and what programs of the machine (pdftotext,
// readelf, dpkg-query) write.
#include <string>
#include <vector>

namespace qvtest
{
// The standard output of `args[0]` (looked up in PATH) run with `args`; empty when it could not
// start or did not exit with status 0. Its standard error goes where this process's goes.
std::string ProgramOutput(const std::vector<std::string>& args);

// The whole file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);
} // namespace qvtest
