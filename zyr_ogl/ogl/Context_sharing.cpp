// The context-sharing registry: groups of contexts that share object names.
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Context_sharing";

using Group = std::vector<Context const*, ZYRAllocator<Context const*>>;
using Registry = std::vector<Group, ZYRAllocator<Group>>;

// Groups keep the order they were opened in, members the order they joined.
// Every group holds at least one context. Null while empty. Read and written
// only under the creation lock.
Registry* pvvContext = nullptr;

// "Not found" markers of isSharingWithCurrentContext; positions in a group
// stay below LARGE_INDEX - 1.
constexpr std::size_t LARGE_INDEX = 0x0FFFFFFF;

Registry& registry()
{
    if (pvvContext == nullptr)
        pvvContext = internal::newTagged<Registry>(kUnit, __LINE__);
    return *pvvContext;
}

void appendGroup(Registry& groups, Context const* context)
{
    Group group;
    group.reserve(1);
    group.push_back(context);
    groups.push_back(std::move(group));
}

void deleteSharingRegistryIfEmpty()
{
    if (pvvContext != nullptr && pvvContext->empty())
        internal::deleteTagged(std::exchange(pvvContext, nullptr), kUnit, __LINE__);
}

// Whether a display list made in a is visible in b, and its deletion too.
// Straight to OpenGL; the caller's current context is put back on every exit.
bool testContextSharing(Context const* a, Context const* b)
{
    if (a == nullptr)
        throw InternalException(kUnit, __LINE__, "a");
    if (b == nullptr)
        throw InternalException(kUnit, __LINE__, "b");
    ScopedContextWrapper guard;
    a->makeCurrent();
    GLuint const list = glGenLists(1);
    b->makeCurrent();
    if (!glIsList(list)) {
        a->makeCurrent();
        glDeleteLists(list, 1);
        return false;
    }
    a->makeCurrent();
    glDeleteLists(list, 1);
    b->makeCurrent();
    return !glIsList(list);
}

} // namespace

void Context::registerSharedContext(Context const* sibling)
{
    _addShareContext(sibling);
}

void Context::_addShareContext(Context const* sibling) const
{
    if (sibling == this)
        throw InternalException(kUnit, __LINE__, "sibling != this");
    internal::CreationLock const lock;
    Registry& groups = registry();
    if (sibling == nullptr) {
        appendGroup(groups, this);
        return;
    }
    auto const outerIter = std::find_if(groups.begin(), groups.end(), [sibling](Group const& group) {
        return std::find(group.begin(), group.end(), sibling) != group.end();
    });
    if (!(outerIter != pvvContext->end()))
        throw InternalException(kUnit, __LINE__, "outerIter != pvvContext->end()");
    outerIter->push_back(this);
}

void Context::unregisterSharedContext()
{
    if (hGLRC_ != NULL)
        _unregisterShareContext(this);
}

void Context::_unregisterShareContext(Context const* context)
{
    internal::CreationLock const lock;
    Registry& groups = registry();
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        auto const member = std::find(group->begin(), group->end(), context);
        if (member == group->end())
            continue;
        group->erase(member);
        if (group->empty()) {
            groups.erase(group);
            deleteSharingRegistryIfEmpty();
        }
        return;
    }
}

void Context::_registerContextWrapped(Context const* context)
{
    internal::CreationLock const lock;
    Registry& groups = registry();
    for (Group& group : groups) {
        if (testContextSharing(group.front(), context)) {
            group.push_back(context);
            return;
        }
    }
    appendGroup(groups, context);
}

bool Context::isSharingWithCurrentContext() const
{
    internal::CreationLock const lock;
    Registry const& groups = registry();
    HGLRC const current = wglGetCurrentContext();
    if (current == NULL)
        return false;

    // Two different markers, so a match needs both contexts seen in one group.
    std::size_t indexSource = LARGE_INDEX - 1;
    std::size_t indexQuery = LARGE_INDEX;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        Group const& group = groups[i];
        for (std::size_t j = 0; j < group.size(); ++j) {
            if (group[j] == this)
                indexSource = i;
            if (group[j]->renderContext() == current)
                indexQuery = i;
            if (indexSource == indexQuery)
                return true;
            if (j + 1 >= LARGE_INDEX - 1)
                throw InternalException(kUnit, __LINE__, "index< LARGE_INDEX-1");
        }
    }
    if (!(indexSource < LARGE_INDEX - 1))
        throw InternalException(kUnit, __LINE__, "indexSource < LARGE_INDEX-1");
    if (indexQuery < LARGE_INDEX - 1)
        return false;
    throw InternalException(kUnit, __LINE__, "indexQuery < LARGE_INDEX-1");
}

} // namespace ZYR::OGL
