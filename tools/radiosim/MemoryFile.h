#pragma once

#include "CloneRadio.h"

#include <string>

// Loads the radio's memory from a file of exactly 4096 bytes.
bool loadMemoryFile(const std::string &path, CloneRadio::Memory &memory, std::string &error);

// Writes the memory to `path` through a temporary file beside it and a
// rename, so a reader never sees a half-written dump.
bool dumpMemoryFile(const std::string &path, const CloneRadio::Memory &memory, std::string &error);
