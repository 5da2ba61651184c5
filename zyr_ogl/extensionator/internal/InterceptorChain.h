#pragma once

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

namespace ZYR::OGL::internal {

// The chain operations shared by the GL and the WGL interceptor chains: a
// stack of decorators over one terminal checker, held by a plain process-wide
// top pointer (no lock, as for every chain head of the library).
//
// Two pushes are refused rather than left to corrupt the chain: a null
// decorator, and one that is already in the chain (it would make the chain
// circular, so a call would never reach the checker). A push onto a chain
// that does not exist yet creates it first, so a decorator's next interceptor
// is never null.
template <class Interceptor, class Decorator, class Checker>
struct InterceptorChain {
    static Interceptor* instance(Interceptor*& top, char const* unit, int line)
    {
        if (top == nullptr) {
            Checker* checker = new (MEMORY_TYPE_DEFAULT, unit, line) Checker();
            if (checker == nullptr)
                throw std::bad_alloc();
            top = checker;
        }
        return top;
    }

    static void add(Interceptor*& top, Decorator* decorator, char const* unit, int line)
    {
        if (decorator == nullptr)
            throw InternalException(unit, line, "Enforce decorator != NULL");
        instance(top, unit, line);
        for (Interceptor* node = top; node != nullptr;) {
            if (node == decorator)
                throw InternalException(unit, line, "Enforce the decorator is not already in the interceptor chain");
            Decorator* below = dynamic_cast<Decorator*>(node);
            node = below != nullptr ? below->interceptor() : nullptr;
        }
        decorator->setInterceptor(top);
        top = decorator;
    }

    static Decorator* pop(Interceptor*& top)
    {
        Decorator* decorator = dynamic_cast<Decorator*>(top);
        if (decorator == nullptr)
            return nullptr;
        top = decorator->interceptor();
        return decorator;
    }

    static void destroy(Interceptor*& top, char const* unit, int line, char const* text)
    {
        if (top == nullptr)
            return;
        Checker* checker = dynamic_cast<Checker*>(top);
        if (checker == nullptr)
            throw InternalException(unit, line, text);
        ZYR::destroy(checker, unit, line);
        top = nullptr;
    }
};

} // namespace ZYR::OGL::internal
