// A fixed number of threads taking jobs from a queue of bounded length. A job is given a place
// in the queue first (Reserve) and handed over afterwards (Run), so that a caller can decline a
// request before it has committed anything to it.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Quendle::Backend {

class WorkPool {
public:
    WorkPool(int threads, std::size_t queued);
    ~WorkPool();  // Shutdown
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // A place for one job, or false when the queue is full or the pool is shut down.
    bool Reserve();
    // Hands over the job of an earlier Reserve.
    void Run(std::function<void()> job);
    // Lets the queued jobs run, then ends the threads; later Reserves fail.
    void Shutdown();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::size_t taken_ = 0;     // places taken: jobs waiting, running or not yet handed over
    std::size_t awaiting_ = 0;  // places whose job has not been handed over yet
    std::size_t queued_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Quendle::Backend
