#pragma once

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <atomic>
#include <mutex>
#include <new>

namespace ZYR::OGL::internal {

// The chain operations shared by the GL and the WGL interceptor chains: a
// stack of decorators over one terminal checker, held by a process-wide top
// pointer. Reading the top is one load; only the first use, which creates the
// checker, takes a lock, so that threads making their first call at once make
// exactly one. Pushing and popping take no lock: the host arranges its
// decorators while no other thread calls through the chain.
//
// Two pushes are refused rather than left to corrupt the chain: a null
// decorator, and one that is already in the chain (it would make the chain
// circular, so a call would never reach the checker). A push onto a chain
// that does not exist yet creates it first, so a decorator's next interceptor
// is never null.
template <class Interceptor, class Decorator, class Checker>
struct InterceptorChain {
    using Top = std::atomic<Interceptor*>;

    static Interceptor* instance(Top& top, char const* unit, int line)
    {
        Interceptor* const current = top.load(std::memory_order_acquire);
        return current != nullptr ? current : create(top, unit, line);
    }

    // The top, or the checker made now when there is none yet.
    static Interceptor* create(Top& top, char const* unit, int line)
    {
        static std::mutex creation;
        std::lock_guard<std::mutex> lock(creation);
        Interceptor* const current = top.load(std::memory_order_acquire);
        if (current != nullptr)
            return current;
        Checker* checker = new (MEMORY_TYPE_DEFAULT, unit, line) Checker();
        if (checker == nullptr)
            throw std::bad_alloc();
        top.store(checker, std::memory_order_release);
        return checker;
    }

    static void add(Top& top, Decorator* decorator, char const* unit, int line)
    {
        if (decorator == nullptr)
            throw InternalException(unit, line, "Enforce decorator != NULL");
        Interceptor* const below = instance(top, unit, line);
        for (Interceptor* node = below; node != nullptr;) {
            if (node == decorator)
                throw InternalException(unit, line, "Enforce the decorator is not already in the interceptor chain");
            Decorator* below = dynamic_cast<Decorator*>(node);
            node = below != nullptr ? below->interceptor() : nullptr;
        }
        decorator->setInterceptor(below);
        top.store(decorator, std::memory_order_release);
    }

    static Decorator* pop(Top& top)
    {
        Decorator* decorator = dynamic_cast<Decorator*>(top.load(std::memory_order_acquire));
        if (decorator == nullptr)
            return nullptr;
        top.store(decorator->interceptor(), std::memory_order_release);
        return decorator;
    }

    // What destroy refuses, asked without changing anything: a decorator on top.
    static void expectDestroyable(Top& top, char const* unit, int line, char const* text)
    {
        Interceptor* const current = top.load(std::memory_order_acquire);
        if (current != nullptr && dynamic_cast<Checker*>(current) == nullptr)
            throw InternalException(unit, line, text);
    }

    static void destroy(Top& top, char const* unit, int line, char const* text)
    {
        Interceptor* const current = top.load(std::memory_order_acquire);
        if (current == nullptr)
            return;
        Checker* checker = dynamic_cast<Checker*>(current);
        if (checker == nullptr)
            throw InternalException(unit, line, text);
        top.store(nullptr, std::memory_order_release);
        ZYR::destroy(checker, unit, line);
    }
};

} // namespace ZYR::OGL::internal
