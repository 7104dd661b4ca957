// The libFuzzer entry of one target; ZQP3_FUZZ_TARGET names its function
// (set by tests/fuzz/CMakeLists.txt for each fuzz_<name> program).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZQP3_FUZZ_TARGET(data, size);
    return 0;
}
