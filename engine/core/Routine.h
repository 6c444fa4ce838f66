#pragma once
// Timed routines as C++20 coroutines, owned by a component:
//
//     Routine Archer::reload() {
//         co_await WaitForSeconds{0.5f};        // game time: stands still at time scale 0
//         co_await WaitForSecondsRealtime{0.25f};
//         co_await NextFrame{};
//     }
//     startCoroutine(reload());
//
// A routine runs at once up to its first wait. Waiting on another routine is not supported:
// keep routines flat. Write routines as member functions (or free functions taking what they
// need by value): a capturing lambda that is itself the coroutine dies before its first resume.
//
// Every awaitable here is trivially destructible, and WaitUntil refuses a condition that is not:
// GCC 12 destroys the operand of a co_await twice, which is harmless only for such types.
// Capture pointers and plain values in a WaitUntil condition, never a shared_ptr or a string.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace nock {

struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct NextFrame {};
// Resumes on the first tick where the condition holds (checked once per tick). The routine keeps
// a copy of the condition; see the top of this file for why it must be trivially destructible.
template <class F>
requires std::is_trivially_destructible_v<F> && std::is_copy_constructible_v<F> &&
    std::is_invocable_r_v<bool, F&>
struct WaitUntil {
    F condition;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

static_assert(std::is_trivially_destructible_v<WaitForSeconds> &&
              std::is_trivially_destructible_v<WaitForSecondsRealtime> &&
              std::is_trivially_destructible_v<NextFrame>);

enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, Until };

using RoutineId = std::uint64_t;

class Routine {
  public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;  // logged; the routine ends

        std::suspend_always await_transform(WaitForSeconds w) {
            return suspendFor(WaitKind::GameTime, w.seconds);
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            return suspendFor(WaitKind::RealTime, w.seconds);
        }
        std::suspend_always await_transform(NextFrame) { return suspendFor(WaitKind::NextFrame, 0); }
        template <class F>
        std::suspend_always await_transform(const WaitUntil<F>& w) {
            until = w.condition;
            return suspendFor(WaitKind::Until, 0);
        }

      private:
        std::suspend_always suspendFor(WaitKind kind, double seconds) {
            waitKind = kind;
            waitSeconds = seconds;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace nock
