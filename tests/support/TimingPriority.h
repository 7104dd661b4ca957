#pragma once

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

// For a test that measures the wall-clock time of a paced exchange: the test's
// thread runs at real-time priority (or at least a raised one) while the
// object lives, as the paced simulated radio does, so what is measured is the
// exchange and not how long a busy machine keeps the test waiting for a core.
// Where neither is allowed the priority stays as it was.
class TimingPriority {
public:
    TimingPriority()
    {
        pthread_getschedparam(pthread_self(), &policy_, &param_);
        niceBefore_ = getpriority(PRIO_PROCESS, 0);
        sched_param realTime{};
        realTime.sched_priority = 1;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) != 0)
            setpriority(PRIO_PROCESS, 0, -10);
    }
    ~TimingPriority()
    {
        pthread_setschedparam(pthread_self(), policy_, &param_);
        setpriority(PRIO_PROCESS, 0, niceBefore_);
    }
    TimingPriority(const TimingPriority &) = delete;
    TimingPriority &operator=(const TimingPriority &) = delete;

private:
    int policy_ = SCHED_OTHER;
    sched_param param_{};
    int niceBefore_ = 0;
};
