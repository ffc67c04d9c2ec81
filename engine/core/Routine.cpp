/*
 * Links nested coroutines to one shared routine state and records there what the routine waits
 * for. Awaiting a child moves the state's current handle down to it, and finishing moves it back
 * up to the parent. The wait types fill in the same state fields, using the current runtime's
 * frame count and clocks.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace Engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // Updated before the parent resumes, so the state names the coroutine that is really
        // running.
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    // The outermost routine has no parent, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    // Sharing the parent's state makes a wait inside the child suspend the whole chain.
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->current = handle_;
    return handle_;
}

void Routine::await_resume() {
    // An exception from the child surfaces in the parent at its await.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void RoutineHandle::Stop() {
    if (state_ && state_->runtime) state_->runtime->StopRoutine(state_);
}

namespace Detail {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
std::int64_t FrameCount() { return Runtime::Current().frameCount(); }
std::int64_t ScaledNanoseconds() { return Runtime::Current().scaledNanoseconds(); }
std::int64_t UnscaledNanoseconds() { return Runtime::Current().unscaledNanoseconds(); }

// The target is a clock reading in nanoseconds for timed waits and stays 0 for the others. The
// current handle is stored so that resuming continues at the innermost coroutine.
void SetWait(Routine::Handle h, WaitKind kind, std::int64_t target = 0) {
    auto& s = StateOf(h);
    s.wait = kind;
    s.target = target;
    s.waitFrame = FrameCount();
    s.current = h;
}
}  // namespace Detail

void RoutineHandle::await_suspend(Routine::Handle h) const {
    Detail::SetWait(h, WaitKind::OtherRoutine);
    Detail::StateOf(h).awaited = state_;
}
void NextFrame::await_suspend(Routine::Handle h) const { Detail::SetWait(h, WaitKind::NextFrame); }
void Seconds::await_suspend(Routine::Handle h) const {
    // Adding 0.5 rounds to the nearest nanosecond: 0.25 seconds adds 250000000 to the scaled
    // clock.
    Detail::SetWait(h, WaitKind::ScaledTime, Detail::ScaledNanoseconds() + static_cast<std::int64_t>(seconds * 1e9 + 0.5));
}
void RealSeconds::await_suspend(Routine::Handle h) const {
    Detail::SetWait(h, WaitKind::RealTime, Detail::UnscaledNanoseconds() + static_cast<std::int64_t>(seconds * 1e9 + 0.5));
}
void Until::await_suspend(Routine::Handle h) const {
    Detail::SetWait(h, WaitKind::Predicate);
    Detail::StateOf(h).predicate = predicate;
}
void While::await_suspend(Routine::Handle h) const {
    Detail::SetWait(h, WaitKind::Predicate);
    auto p = predicate;
    // Negated so that both conditions share one wait kind that ends on true. The lambda owns its
    // copy of the predicate and does not point back to this awaiter.
    Detail::StateOf(h).predicate = [p] { return !p(); };
}
void EndOfFrame::await_suspend(Routine::Handle h) const { Detail::SetWait(h, WaitKind::EndOfFrame); }

}  // namespace Engine
