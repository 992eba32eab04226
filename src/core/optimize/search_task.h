// The diameter search as a chain of coroutines, so that it can stop between
// two batches of designs and go on later from the same place: a front end
// that must give its window back now and then (the web page's one thread)
// runs it in slices, and every front end runs the same code to the end.
//
// A search_task<T> is a coroutine that returns T; a caller awaits it with
// co_await and gets T or the exception it ended with.  It starts when it is
// first awaited or resumed, and when it ends the coroutine that awaited it
// goes on.  A coroutine of the chain that awaits a search_pause stops the
// whole chain: control goes back to the one who resumed it, which resumes
// the pause's handle to go on.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace kanmo::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace kanmo::coro
#else
// A library that has coroutines only under their experimental name (the
// browser build's): its compiler warns at every coroutine.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace kanmo::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace kanmo::coro
#endif

namespace kanmo {

namespace task_detail {

// What every search_task's promise has: the coroutine waiting for it and
// the exception it ended with.  A task runs inside its awaiter's
// await_suspend, which goes on by itself when the task ended there; a task
// that stopped on the way resumes its awaiter when it ends later.  (No
// transfer from coroutine to coroutine at their ends: that needs tail
// calls, which not every WebAssembly engine has.)
struct promise_base {
    coro::coroutine_handle<> waiting;
    bool awaited_now = false;  // the awaiter is still in its await_suspend
    std::exception_ptr error;

    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct to_waiting {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(coro::coroutine_handle<P> h) noexcept {
            const promise_base& p = h.promise();
            if (p.awaited_now || !p.waiting) return;
            // The awaiter may end this task's frame: nothing of it is
            // touched after.
            coro::coroutine_handle<> w = p.waiting;
            w.resume();
        }
        void await_resume() noexcept {}
    };
    to_waiting final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct value_promise : promise_base {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() { return std::move(*value); }
};

struct void_promise : promise_base {
    void return_void() {}
    void take() {}
};

template <class T>
struct promise_of {
    using type = value_promise<T>;
};
template <>
struct promise_of<void> {
    using type = void_promise;
};

}  // namespace task_detail

template <class T>
class search_task {
public:
    struct promise_type : task_detail::promise_of<T>::type {
        search_task get_return_object() {
            return search_task(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using handle = coro::coroutine_handle<promise_type>;

    search_task(search_task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    search_task& operator=(search_task&&) = delete;
    search_task(const search_task&) = delete;
    ~search_task() {
        if (h_) h_.destroy();
    }

    // Awaited by another coroutine of the chain.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<> caller) noexcept {
        auto& p = h_.promise();
        p.waiting = caller;
        p.awaited_now = true;
        h_.resume();
        p.awaited_now = false;
        return !h_.done();
    }
    T await_resume() { return result(); }

    // For the one who drives the chain from outside.
    handle get() const { return h_; }
    bool done() const { return h_.done(); }
    T result() {
        if (h_.promise().error) std::rethrow_exception(h_.promise().error);
        return h_.promise().take();
    }

private:
    explicit search_task(handle h) : h_(h) {}
    handle h_;
};

// Awaited where the chain may stop: it stops when `due` is true, and leaves
// its coroutine's handle in `*at` for the driver to resume.
struct search_pause {
    bool due;
    coro::coroutine_handle<>* at;
    bool await_ready() const noexcept { return !due; }
    void await_suspend(coro::coroutine_handle<> h) noexcept { *at = h; }
    void await_resume() const noexcept {}
};

}  // namespace kanmo
