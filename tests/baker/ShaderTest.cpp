/*
 * Bakes one sound shader and one with a missing include, then loads the output folder through the
 * engine's own shader lookup. This shows that both sides agree on where an included file lies, and
 * that one bad shader does not keep the other from shipping.
 */
#include "engine/render/Shader.h"
#include "BakerTest.h"
#include "engine/render/ShaderSource.h"

#include <gmock/gmock.h>

namespace baker {
namespace {

using test::BakedContent;
using testing::ElementsAre;
using testing::HasSubstr;

using Shaders = test::BakerTest;

TEST_F(Shaders, AnIncludeShipsBesideTheShadersAndTheClientReadsItThere)
{
    const BakedContent content;
    content.Write("sky/Clouds.glslh", "vec3 Cloud() { return vec3(0.9); }\n");
    // The include path starts at the content root, not at the folder of the shader that names it.
    content.Write("sky/Sky.glsl", "#pragma shader Test/Sky\n#pragma fragment\n#pragma include sky/Clouds.glslh\n"
                                  "void main() { Emit(vec4(Cloud(), 1.0)); }\n");
    content.Write("sky/Broken.glsl", "#pragma shader Test/Broken\n#pragma fragment\n#pragma include sky/Rain.glslh\n");
    EXPECT_THAT(content.Bake().Errors,
                ElementsAre(AllOf(HasSubstr("sky/Broken.glsl: line 3: cannot include 'sky/Rain.glslh'"),
                                  HasSubstr("no such file"))));

    // The folder has to be added after the bake, which fills it, and before the lookups below.
    engine::Shader::AddFolder(content.PathOf("Shaders"));
    const Ptr<engine::Shader> sky = engine::Shader::Find("Test/Sky");
    ASSERT_TRUE(sky);
    EXPECT_THAT(sky->Source().Fragment, HasSubstr("vec3 Cloud() { return vec3(0.9); }"));
    EXPECT_THAT(sky->Source().Includes, ElementsAre("sky/Clouds.glslh"));
    EXPECT_FALSE(engine::Shader::Find("Test/Broken"));
}

} // namespace
} // namespace baker
