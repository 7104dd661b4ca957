/*
 * Routes a failed property to one process-wide handler, or to stderr and abort().
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

namespace {
FailureHandler handler_ = nullptr;
}

void setFailureHandler(FailureHandler handler) { handler_ = handler; }

void fail(const std::string &message)
{
    if (handler_)
        handler_(message);
    std::fprintf(stderr, "fuzz property violated: %s\n", message.c_str());
    // abort() need not flush stdio buffers, so the message goes out first.
    std::fflush(stderr);
    std::abort();
}

void throwFailure(const std::string &message) { throw Failure{message}; }

} // namespace fuzzcheck
