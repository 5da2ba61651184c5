#pragma once

// Work run on several threads at once, for the cases that race the library
// against itself.

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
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

} // namespace zyr_test
