#pragma once

#include <string>

// How a fuzz target reports a property that does not hold. Under libFuzzer
// the message goes to stderr and the process aborts, so the fuzzer keeps the
// input; the corpus replay installs a handler that throws instead, so one
// test names the file and goes on with the next.
namespace fuzzcheck {

struct Failure {
    std::string message;
};

using FailureHandler = void (*)(const std::string &message);

// nullptr restores the default (print and abort).
void setFailureHandler(FailureHandler handler);

// The handler, then abort() if the handler returned.
[[noreturn]] void fail(const std::string &message);

inline void require(bool condition, const char *property)
{
    if (!condition)
        fail(property);
}

// Throws Failure: the replay's handler.
[[noreturn]] void throwFailure(const std::string &message);

} // namespace fuzzcheck
