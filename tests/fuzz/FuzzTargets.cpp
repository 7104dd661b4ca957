/*
 * Pairs each target function with its name in one table. The table is static, so the returned span
 * stays valid after the call.
 */
#include "FuzzTargets.h"

#include <array>

std::span<const FuzzTarget> FuzzTargets()
{
    static constexpr std::array<FuzzTarget, 8> targets{{
        {"data_file", fuzzDataFile},
        {"compressor", fuzzCompressor},
        {"channel_record", fuzzChannelRecord},
        {"clone_answers", fuzzCloneAnswers},
        {"tuning_answer", fuzzTuningAnswer},
        {"channel_csv", fuzzChannelCsv},
        {"grid_paste", fuzzGridPaste},
        {"image_compare", fuzzImageCompare},
    }};
    return targets;
}
