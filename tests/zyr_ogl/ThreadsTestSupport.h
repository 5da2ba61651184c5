#pragma once

// Work run on several threads at once, for the cases that race the library
// against itself.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zyr_test {

// Runs work(thread) on `count` threads that start together and joins them.
// What escapes work goes to escaped(), with its text, on its own thread.
inline void onEveryThread(int count, std::function<void(int)> const& work,
                          std::function<void(std::string const&)> const& escaped)
{
    std::atomic<int> arrived{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            arrived.fetch_add(1);
            while (arrived.load() < count)
                std::this_thread::yield();
            try {
                work(t);
            } catch (std::exception const& e) {
                escaped(e.what());
            } catch (...) {
                escaped("unknown exception");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// A thread of its own that runs one call at a time, each waited for, so that
// a case can go back and forth between threads that keep their current
// contexts. What escapes a call is thrown again by run().
class Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker()
    {
        run(nullptr);
        thread_.join();
    }
    Worker(Worker const&) = delete;
    Worker& operator=(Worker const&) = delete;

    void run(std::function<void()> call)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        call_ = std::move(call);
        pending_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !pending_; });
        if (std::exception_ptr const escaped = std::exchange(escaped_, nullptr))
            std::rethrow_exception(escaped);
    }

private:
    void loop()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return pending_; });
            std::function<void()> const call = std::move(call_);
            if (!call) {
                pending_ = false;
                changed_.notify_all();
                return;
            }
            lock.unlock();
            std::exception_ptr escaped;
            try {
                call();
            } catch (...) {
                escaped = std::current_exception();
            }
            lock.lock();
            escaped_ = escaped;
            pending_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> call_;
    bool pending_ = false;
    std::exception_ptr escaped_;
    std::thread thread_;
};

} // namespace zyr_test
