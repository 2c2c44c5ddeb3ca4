#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// File access of the preset files and the settings file. Main thread only.

// The largest file read as a preset: far above any preset this product writes (about 2 KB),
// so that a large file dropped on the editor is refused instead of read into memory.
constexpr size_t kMaxPresetFileBytes = 1u << 20;

// Opens the path for reading when it names a regular file; null otherwise. A named pipe or
// a device is never opened in a way that could block.
FILE* OpenRegularFileForReading(const char* path);

// Reads a whole regular file of at most maxBytes bytes; false when the path does not name
// one, it is larger, or a read fails.
bool ReadRegularFile(const char* path, size_t maxBytes, std::string& out);

// Writes the bytes to a new file in the target's folder and renames it over the target,
// so that a failed write (including an error at closing) leaves an existing file as it
// was and creates nothing. A path that is a symbolic link (or a chain of them) saves into
// the link's final target, and the links stay. A new file gets the mode 0666 narrowed by
// the umask; a replaced file keeps its mode. After a failure errno tells the first step's error.
bool WriteFileReplacing(const char* path, const std::string& bytes);
