/*
 * Runs jobs on a fixed set of threads, with places counted under one mutex. Reserve takes a place,
 * Run queues the job for it, and Work frees the place once the job has finished. Each successful
 * Reserve needs exactly one Run, or Shutdown waits forever.
 */
#include "backend/WorkPool.h"

namespace Quendle::Backend {

WorkPool::WorkPool(int threads, std::size_t queued) : queued_(queued) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() { Shutdown(); }

bool WorkPool::Reserve() {
    std::lock_guard lock(mutex_);
    if (stopping_ || taken_ >= queued_) return false;
    ++taken_;
    ++awaiting_;
    return true;
}

void WorkPool::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        --awaiting_;
    }
    // Wakes every worker: during a shutdown the last handover also lets the idle ones see that
    // they can end.
    ready_.notify_all();
}

void WorkPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

void WorkPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // A place reserved before the stop is still handed over; its job runs before the end.
            ready_.wait(lock, [&] { return !jobs_.empty() || (stopping_ && awaiting_ == 0); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
        std::lock_guard lock(mutex_);
        --taken_;
    }
}

}  // namespace Quendle::Backend
