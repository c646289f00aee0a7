// Opening files that must be plain files: a FIFO, a device or a folder under
// the expected name is refused at once instead of blocking or never ending.
#pragma once

#include <cstddef>
#include <string>

// Opens `path` for reading when it is a regular file, without blocking on a
// FIFO or device on the way: the descriptor (closed on exec), else -1.
int openRegularFile(const std::string& path);

// The whole contents of the regular file `path` when it holds at most
// `maxBytes` bytes; false for anything else (missing, not a regular file,
// larger, unreadable).
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents);
