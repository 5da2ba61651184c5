// What a texture unit object does on the active unit of the current context.

#include "zyr_ogl/ogl/Texture.h"
#include "zyr_ogl/ogl/Texture1.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/Texture3.h"
#include "zyr_ogl/ogl/TextureUnit.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ZYR::OGL::Texture;
using ZYR::OGL::Texture1D;
using ZYR::OGL::Texture2D;
using ZYR::OGL::Texture2DArray;
using ZYR::OGL::Texture3D;
using ZYR::OGL::TextureRECT;
using ZYR::OGL::TextureUnit;
namespace TextureState = ZYR::OGL::TextureState;
using zyr_test::failureText;
using zyr_test::glInteger;

using TextureUnitOperations = zyr_test::GLContextTest;

// The number given to Unit() picks neither the unit that is switched nor the one that is asked.
// With unit 3 active, enable2D through Unit(5) switches on GL_TEXTURE_2D of unit 3, and Unit(0)
// reports it as on.
TEST_F(TextureUnitOperations, TheUnitObjectActsOnTheActiveUnit)
{
    // Unit 5 is made active below; numbering starts at 0, so that takes six units. With fewer, the
    // test ends here.
    ASSERT_GE(ZYR::OGL::ExtensionManager::Instance()->numberOfTextureUnits(), 6u);
    TextureState::setActiveTextureUnit(3);
    EXPECT_EQ(3u, TextureState::activeTextureUnit());
    EXPECT_EQ(GLint(GL_TEXTURE0 + 3), glInteger(GL_ACTIVE_TEXTURE));

    TextureUnit::Unit(5)->enable2D();
    EXPECT_TRUE(TextureUnit::Unit(0)->isEnabled2D());
    // Unit 5 itself was not switched on, although the call went through its object, so the answer
    // turns false once unit 5 is active.
    TextureState::setActiveTextureUnit(5);
    EXPECT_FALSE(TextureUnit::Unit(5)->isEnabled2D());
    TextureState::setActiveTextureUnit(3);
    EXPECT_EQ(GL_TRUE, glIsEnabled(GL_TEXTURE_2D));
    TextureUnit::Unit(3)->disable2D();
    EXPECT_FALSE(TextureUnit::Unit(3)->isEnabled2D());
}

TEST_F(TextureUnitOperations, EnablingEachTarget)
{
    TextureUnit const* const unit = TextureUnit::Unit(0);
    // Pointers to const member functions let one loop run the same sequence through a TextureUnit
    // const*. A further target needs only another row.
    struct Case {
        void (TextureUnit::*enable)() const;
        void (TextureUnit::*disable)() const;
        bool (TextureUnit::*isEnabled)() const;
        GLenum target;
    } const cases[] = {
        {&TextureUnit::enable1D, &TextureUnit::disable1D, &TextureUnit::isEnabled1D, GL_TEXTURE_1D},
        {&TextureUnit::enable2D, &TextureUnit::disable2D, &TextureUnit::isEnabled2D, GL_TEXTURE_2D},
        {&TextureUnit::enable3D, &TextureUnit::disable3D, &TextureUnit::isEnabled3D, GL_TEXTURE_3D},
        {&TextureUnit::enableRECT, &TextureUnit::disableRECT, &TextureUnit::isEnabledRECT, GL_TEXTURE_RECTANGLE_ARB},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.target);
        // Every row expects its target to be off at the start and leaves it off at the end.
        EXPECT_FALSE((unit->*c.isEnabled)());
        (unit->*c.enable)();
        EXPECT_TRUE((unit->*c.isEnabled)());
        // GL is asked directly as well, since enable and isEnabled could agree with each other on
        // a wrong target.
        EXPECT_EQ(GL_TRUE, glIsEnabled(c.target));
        (unit->*c.disable)();
        EXPECT_FALSE((unit->*c.isEnabled)());
    }
}

TEST_F(TextureUnitOperations, BindingEachKindAndTheDefaults)
{
    TextureUnit const* const unit = TextureUnit::Unit(0);
    Texture1D line(Texture::RGBA8, 4, false);
    Texture2D plane(Texture::RGBA8, 4, 4, false, nullptr);
    Texture3D volume(Texture::RGBA8, 4, 4, 4, false);
    Texture2DArray layers(Texture::RGBA8, 4, 4, 2, false);
    TextureRECT rectangle(Texture::RGBA8, 3, 5, nullptr);
    // A GL unit keeps a separate binding for each target, so the five textures can be bound
    // together. The isBound checks wait for the last bind, to show that none displaced another.
    unit->bind(&line);
    unit->bind(&plane);
    unit->bind(&volume);
    unit->bind(&layers);
    unit->bind(&rectangle);
    EXPECT_TRUE(line.isBound());
    EXPECT_TRUE(plane.isBound());
    EXPECT_TRUE(volume.isBound());
    EXPECT_TRUE(layers.isBound());
    EXPECT_TRUE(rectangle.isBound());
    unit->bind1DDefault();
    unit->bind2DDefault();
    unit->bind3DDefault();
    unit->bind2DArrayDefault();
    unit->bindRECTDefault();
    for (GLenum binding : {GL_TEXTURE_BINDING_1D, GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_3D,
                           GL_TEXTURE_BINDING_2D_ARRAY, GL_TEXTURE_BINDING_RECTANGLE_ARB})
        EXPECT_EQ(0, glInteger(binding)) << std::hex << binding;

    // The casts choose the overload, as a bare nullptr would fit all five. The text carries the
    // parameter's name, which is plain tex in the array overload.
    EXPECT_EQ("Enforce tex1D != NULL", failureText([&] { unit->bind(static_cast<Texture1D*>(nullptr)); }));
    EXPECT_EQ("Enforce tex2D != NULL", failureText([&] { unit->bind(static_cast<Texture2D*>(nullptr)); }));
    EXPECT_EQ("Enforce tex3D != NULL", failureText([&] { unit->bind(static_cast<Texture3D*>(nullptr)); }));
    EXPECT_EQ("Enforce tex != NULL", failureText([&] { unit->bind(static_cast<Texture2DArray*>(nullptr)); }));
    EXPECT_EQ("Enforce texRECT != NULL", failureText([&] { unit->bind(static_cast<TextureRECT*>(nullptr)); }));
}

TEST_F(TextureUnitOperations, TheEnvironmentMode)
{
    TextureUnit::Unit(0)->setEnv(TextureUnit::MODULATE);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(GL_MODULATE, mode);
    TextureUnit::Unit(0)->setEnv(TextureUnit::DECAL);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(GL_DECAL, mode);
    // The cast makes a value that setEnv has no translation for. The expected text is the failed
    // condition itself, a negated string literal.
    EXPECT_EQ("!\"Environment enums are not all properly translated.\"",
              failureText([] { TextureUnit::Unit(0)->setEnv(static_cast<TextureUnit::Environment>(6)); }));
}

} // namespace
