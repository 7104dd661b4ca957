#include "FuzzTargets.h"

#include <array>

std::span<const FuzzTarget> FuzzTargets()
{
    static constexpr std::array<FuzzTarget, 6> targets{{
        {"data_file", fuzzDataFile},
        {"compressor", fuzzCompressor},
        {"channel_record", fuzzChannelRecord},
        {"clone_answers", fuzzCloneAnswers},
        {"tuning_answer", fuzzTuningAnswer},
        {"channel_csv", fuzzChannelCsv},
    }};
    return targets;
}
