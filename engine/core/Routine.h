// Cooperative routines on the main thread, as C++20 coroutines.
//
//   Engine::Routine Speak(Line line) {           // a member or free function, parameters by value
//       co_await Engine::Seconds(line.length);    // scaled time
//       co_await Engine::Until([this] { return ready_; });
//   }
//   auto handle = StartRoutine(Speak(line));      // runs synchronously up to the first wait
//
// A routine belongs to a behaviour (its owner). It stops for good when the owner is destroyed
// or the owner's object becomes inactive in the hierarchy; disabling only the component does
// not stop it. It is resumed at most once per frame, in start order, in the routine phase
// (after Update); EndOfFrame waits resume in the end-of-frame phase. Never write a capturing
// lambda that is itself a coroutine: its captures die before the body runs.
//
// g++ 12 destroys twice the captures of a lambda temporary written inside a co_await
// expression (`co_await Until([p = shared] { ... })`). Lambdas capturing only `this` or plain
// values are safe; for anything with a destructor, name the awaiter first:
//   Engine::Until wait([p] { return p->IsDone(); });
//   co_await wait;
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"

namespace Engine {

class Behaviour;
class Runtime;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;        // the top-level routine this frame runs in
        std::coroutine_handle<> continuation;  // the awaiting frame of a nested routine
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Awaiting a routine runs it inside the awaiting one, with the same owner, synchronously up to
    // its first wait; the awaiting routine goes on as soon as it finishes. Its exception rethrows here.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Predicate, EndOfFrame, OtherRoutine };

struct RoutineState {
    Runtime* runtime = nullptr;
    Ref<Behaviour> owner;
    Routine::Handle top;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    std::int64_t target = 0;
    std::int64_t waitFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    std::int64_t firstResumeFrame = 0;
    bool Done() const { return finished || stopped; }
};

// A handle to a started routine: ask whether it still runs, stop it, or await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->Done(); }
    bool WasStopped() const { return state_ && state_->stopped; }
    bool IsValid() const { return state_ != nullptr; }
    void Stop();
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    // Awaiting another routine (possibly of another owner) ties only this wait to it: if the
    // waiter dies, the awaited routine runs on.
    bool await_ready() const noexcept { return !state_ || state_->Done(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

namespace Detail {
RoutineState& StateOf(Routine::Handle h);
std::int64_t FrameCount();
std::int64_t ScaledNanoseconds();
std::int64_t UnscaledNanoseconds();
}  // namespace Detail

// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of scaled time have passed (frozen at time scale 0).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of unscaled time have passed.
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume when the predicate holds; tested at the wait (no suspension when it already holds),
// then once per frame at the routine's turn.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume when the predicate no longer holds.
struct While {
    std::function<bool()> predicate;
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume at the end of the current frame, after LateUpdate.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits on anything with IsDone() held by shared pointer (asset loads, HTTP transfers).
template <typename T>
Until Completion(std::shared_ptr<T> pending) {
    return Until([p = std::move(pending)] { return !p || p->IsDone(); });
}

}  // namespace Engine
