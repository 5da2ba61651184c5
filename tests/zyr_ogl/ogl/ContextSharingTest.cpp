#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"

#include "ContextTestSupport.h"

#include "zyr_core/testing/AllocationFailure.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ZYR::OGL::Context;
using ZYR::OGL::ContextOffscreen;
using ZYR::OGL::ContextWrapped;
using zyr_test::failureText;
using zyr_test::HostContext;

using ContextSharingTest = zyr_test::LibraryTest;

TEST_F(ContextSharingTest, TextureOfOneContextIsVisibleInItsSibling)
{
    startLibrary();
    ContextOffscreen const first;
    ContextOffscreen const sibling(&first);
    ContextOffscreen const stranger;

    first.makeCurrent();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLubyte const texel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glFinish();

    sibling.makeCurrent();
    EXPECT_TRUE(glIsTexture(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
    GLubyte read[4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
    EXPECT_EQ(3, read[2]);
    EXPECT_TRUE(first.isSharingWithCurrentContext());
    EXPECT_TRUE(sibling.isSharingWithCurrentContext());
    EXPECT_FALSE(stranger.isSharingWithCurrentContext());

    stranger.makeCurrent();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(first.isSharingWithCurrentContext());
    EXPECT_TRUE(stranger.isSharingWithCurrentContext());
}

TEST_F(ContextSharingTest, RegistryAnswersForGroupsAndTheirMembers)
{
    startLibrary();
    // Three groups: {a, a2}, {b}, {c, c2}.
    ContextOffscreen const a;
    ContextOffscreen const b;
    ContextOffscreen const c;
    ContextOffscreen const a2(&a);
    ContextOffscreen const c2(&c);

    // With nothing current the answer is false, registered or not.
    EXPECT_FALSE(a.isSharingWithCurrentContext());

    c2.makeCurrent();
    EXPECT_FALSE(a.isSharingWithCurrentContext());
    EXPECT_FALSE(a2.isSharingWithCurrentContext());
    EXPECT_FALSE(b.isSharingWithCurrentContext());
    EXPECT_TRUE(c.isSharingWithCurrentContext());
    EXPECT_TRUE(c2.isSharingWithCurrentContext());

    a.makeCurrent();
    EXPECT_TRUE(a2.isSharingWithCurrentContext());
    EXPECT_FALSE(c.isSharingWithCurrentContext());
}

TEST_F(ContextSharingTest, UnregisteredContextsAreRefused)
{
    startLibrary();
    ContextOffscreen const registered;
    zyr_test::ContextAccess unregistered;
    // With nothing current the answer is false, even for a context in no group.
    EXPECT_FALSE(unregistered.isSharingWithCurrentContext());

    // The current rendering context belongs to no registered context.
    HostContext const host;
    EXPECT_EQ("indexQuery < LARGE_INDEX-1", failureText([&] { registered.isSharingWithCurrentContext(); }));

    // This context is in no group, while a registered one is current.
    registered.makeCurrent();
    EXPECT_EQ("indexSource < LARGE_INDEX-1", failureText([&] { unregistered.isSharingWithCurrentContext(); }));
}

TEST_F(ContextSharingTest, WrappedContextJoinsTheGroupItReallySharesWith)
{
    startLibrary();
    ContextOffscreen const first;
    ContextOffscreen const second;
    ContextOffscreen const third;

    // A host context that shares with the third group only.
    HostContext const host(0, 0, false);
    ASSERT_TRUE(wglShareLists(third.renderContext(), host.rc()));
    host.makeCurrent();
    ContextWrapped const wrapped;
    EXPECT_EQ(host.rc(), wglGetCurrentContext()) << "the live test restores the caller's context";
    EXPECT_TRUE(third.isSharingWithCurrentContext());
    EXPECT_FALSE(first.isSharingWithCurrentContext());
    EXPECT_FALSE(second.isSharingWithCurrentContext());

    // The test's display list is gone again from the group's first member.
    third.makeCurrent();
    EXPECT_FALSE(glIsList(1));
    EXPECT_TRUE(wrapped.isSharingWithCurrentContext());

    // One that shares with nobody opens a group of its own at the end.
    HostContext const loner;
    ContextWrapped const alone;
    EXPECT_TRUE(alone.isSharingWithCurrentContext());
    EXPECT_FALSE(wrapped.isSharingWithCurrentContext());
}

TEST_F(ContextSharingTest, TwoWrappersOfOneContextShareAGroup)
{
    startLibrary();
    HostContext const host;
    auto first = std::make_unique<ContextWrapped>();
    ContextWrapped const second;
    ContextOffscreen const stranger;
    stranger.makeCurrent();
    EXPECT_FALSE(second.isSharingWithCurrentContext());
    host.makeCurrent();
    EXPECT_TRUE(first->isSharingWithCurrentContext());
    first.reset();
    EXPECT_TRUE(second.isSharingWithCurrentContext());
}

TEST_F(ContextSharingTest, RegistryGoesWithItsLastGroup)
{
    struct Registry : Context {
        static void remove(Context const* context) { _unregisterShareContext(context); }
    };
    startLibrary();
    zyr_test::ContextAccess const stranger;
    long const before = ZYR::testing::liveAllocations();
    {
        ContextOffscreen const first;
        ContextOffscreen const second(&first);
        // Removing a context that is in no group changes no group.
        Registry::remove(&stranger);
        first.makeCurrent();
        EXPECT_TRUE(second.isSharingWithCurrentContext());
        wglMakeCurrent(nullptr, nullptr);
    }
    EXPECT_EQ(before, ZYR::testing::liveAllocations());

    // With no registry, the removal leaves an empty one, which the next
    // removal of a last member frees again.
    Registry::remove(&stranger);
    EXPECT_EQ(before + 1, ZYR::testing::liveAllocations());
    { ContextOffscreen const last; }
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TEST_F(ContextSharingTest, SelfAsSiblingIsRefused)
{
    struct SelfSharing : Context {
        void shareWithSelf() { registerSharedContext(this); }
    };
    SelfSharing context;
    EXPECT_EQ("sibling != this", failureText([&] { context.shareWithSelf(); }));
}

TEST_F(ContextSharingTest, OffscreenSiblingsSeeEachOthersDisplayLists)
{
    startLibrary();
    ContextOffscreen const origin;
    ContextOffscreen const left(&origin);
    ContextOffscreen const right(&origin);
    left.makeCurrent();
    GLuint const list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    right.makeCurrent();
    EXPECT_TRUE(glIsList(list));
    EXPECT_TRUE(left.isSharingWithCurrentContext());
}

} // namespace
