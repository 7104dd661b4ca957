#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The fuzz targets. Each takes any bytes, runs them through one decoder of
// the program and checks the decoder's properties through fuzzcheck; inputs
// beyond the target's size bound return at once. libFuzzer calls them from
// FuzzEntry.cpp, the corpus replay from CorpusReplayTest.cpp.

void fuzzDataFile(const uint8_t *data, size_t size);
void fuzzCompressor(const uint8_t *data, size_t size);
void fuzzChannelRecord(const uint8_t *data, size_t size);
void fuzzCloneAnswers(const uint8_t *data, size_t size);
void fuzzTuningAnswer(const uint8_t *data, size_t size);
void fuzzChannelCsv(const uint8_t *data, size_t size);
void fuzzGridPaste(const uint8_t *data, size_t size);
void fuzzImageCompare(const uint8_t *data, size_t size);

struct FuzzTarget {
    const char *name; // the corpus folder tests/fuzz/corpus/<name> and the program fuzz_<name>
    void (*run)(const uint8_t *data, size_t size);
};

std::span<const FuzzTarget> FuzzTargets();
