// The context-sharing registry: groups of contexts that share object names.
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/NameSpace.h"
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

// A member keeps its rendering context beside the object: a context whose
// rendering context could not be deleted (current on another thread) stays
// in its group under that rendering context after its object is gone.
struct Member {
    Context const* context;
    HGLRC renderContext;
    // Entered by a ContextWrapped: the rendering context is the host's.
    bool adopted;
};

struct Group {
    // Never reused, so a wrapper can tell its group from a later one.
    std::uint64_t id;
    std::vector<Member, ZYRAllocator<Member>> members;
};
using Registry = std::vector<Group, ZYRAllocator<Group>>;

// Groups keep the order they were opened in, members the order they joined.
// Every group holds at least one context. Null while empty. Read and written
// only under the creation lock.
Registry* pvvContext = nullptr;
std::uint64_t nLastGroupId = 0;

// "Not found" markers of isSharingWithCurrentContext; positions in a group
// stay below LARGE_INDEX - 1.
constexpr std::size_t LARGE_INDEX = 0x0FFFFFFF;

Registry& registry()
{
    if (pvvContext == nullptr)
        pvvContext = internal::newTagged<Registry>(kUnit, __LINE__);
    return *pvvContext;
}

void deleteSharingRegistryIfEmpty()
{
    if (pvvContext != nullptr && pvvContext->empty())
        internal::deleteTagged(std::exchange(pvvContext, nullptr), kUnit, __LINE__);
}

void appendGroup(Registry& groups, Context const* context, bool adopted)
{
    Group group{++nLastGroupId, {}};
    group.members.reserve(1);
    group.members.push_back({context, context->renderContext(), adopted});
    groups.push_back(std::move(group));
}

// Removes the member at position member of group, and the group when that
// empties it; the registry itself stays.
void removeMember(Registry& groups, Registry::iterator group, std::size_t member)
{
    group->members.erase(group->members.begin() + static_cast<std::ptrdiff_t>(member));
    if (group->members.empty())
        groups.erase(group);
}

// A rendering context handed out again was deleted since: a member left
// under it (see Member) goes before the new context enters.
void forgetLeftBehind(Registry& groups, HGLRC renderContext)
{
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        for (std::size_t i = 0; i < group->members.size(); ++i) {
            Member const& member = group->members[i];
            if (member.context == nullptr && member.renderContext == renderContext) {
                removeMember(groups, group, i);
                return;
            }
        }
    }
}

template <class Match>
Registry::iterator findGroup(Registry& groups, Match match)
{
    return std::find_if(groups.begin(), groups.end(), [&match](Group const& group) {
        return std::any_of(group.members.begin(), group.members.end(), match);
    });
}

// The group of the registered context whose rendering context is current on
// the calling thread, or end.
Registry::iterator currentGroup(Registry& groups, HGLRC current)
{
    return findGroup(groups, [current](Member const& member) { return member.renderContext == current; });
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
        forgetLeftBehind(groups, hGLRC_);
        appendGroup(groups, this, false);
        return;
    }
    auto const outerIter = findGroup(groups, [sibling](Member const& member) { return member.context == sibling; });
    if (!(outerIter != pvvContext->end()))
        throw InternalException(kUnit, __LINE__, "outerIter != pvvContext->end()");
    outerIter->members.push_back({this, hGLRC_, false});
    // After joining, so that the sibling's group stays where it was found.
    forgetLeftBehind(groups, hGLRC_);
}

void Context::unregisterSharedContext()
{
    if (hGLRC_ != nullptr)
        _unregisterShareContext(this);
}

void Context::_unregisterShareContext(Context const* context)
{
    internal::CreationLock const lock;
    Registry& groups = registry();
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        for (std::size_t i = 0; i < group->members.size(); ++i) {
            if (group->members[i].context == context) {
                removeMember(groups, group, i);
                deleteSharingRegistryIfEmpty();
                return;
            }
        }
    }
}

void Context::_leaveShareContextBehind(Context const* context)
{
    internal::CreationLock const lock;
    for (Group& group : registry()) {
        for (Member& member : group.members) {
            if (member.context == context) {
                member.context = nullptr;
                return;
            }
        }
    }
}

void Context::_registerContextWrapped(Context const* context)
{
    internal::CreationLock const lock;
    Registry& groups = registry();
    forgetLeftBehind(groups, context->renderContext());
    for (Group& group : groups) {
        // Tested against the first member that still has its object.
        auto const first = std::find_if(group.members.begin(), group.members.end(),
                                        [](Member const& member) { return member.context != nullptr; });
        if (first != group.members.end() && testContextSharing(first->context, context)) {
            group.members.push_back({context, context->renderContext(), true});
            return;
        }
    }
    appendGroup(groups, context, true);
}

bool Context::isSharingWithCurrentContext() const
{
    internal::CreationLock const lock;
    Registry const& groups = registry();
    HGLRC const current = wglGetCurrentContext();
    if (current == nullptr)
        return false;

    // Two different markers, so a match needs both contexts seen in one group.
    std::size_t indexSource = LARGE_INDEX - 1;
    std::size_t indexQuery = LARGE_INDEX;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto const& group = groups[i].members;
        for (std::size_t j = 0; j < group.size(); ++j) {
            if (group[j].context == this)
                indexSource = i;
            if (group[j].renderContext == current)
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

namespace internal {

namespace {

// The group id of the current rendering context, 0 when it is in no group.
std::uint64_t currentGroupId(HGLRC current)
{
    if (pvvContext == nullptr)
        return 0;
    auto const group = currentGroup(*pvvContext, current);
    return group != pvvContext->end() ? group->id : 0;
}

// Whether the library made the current rendering context: a member holds it
// that no ContextWrapped entered.
bool isLibraryContext(HGLRC current)
{
    if (pvvContext == nullptr)
        return false;
    return findGroup(*pvvContext, [current](Member const& member) {
               return member.renderContext == current && !member.adopted;
           }) != pvvContext->end();
}

} // namespace

NameSpace currentNameSpace()
{
    HGLRC const current = wglGetCurrentContext();
    if (current == nullptr)
        return NameSpace();
    CreationLock const lock;
    return NameSpace{currentGroupId(current), current, !isLibraryContext(current)};
}

bool isCurrentNameSpace(NameSpace const& space)
{
    HGLRC const current = wglGetCurrentContext();
    if (current == nullptr)
        return false;
    CreationLock const lock;
    std::uint64_t const group = currentGroupId(current);
    if (group != 0 && group == space.group)
        return true;
    // A host's context keeps its names whether a ContextWrapped adopts it or
    // not, and whichever group that put it in. A handle the library has made
    // a context of since is another context.
    return space.host && space.context == current && !isLibraryContext(current);
}

} // namespace internal

} // namespace ZYR::OGL
