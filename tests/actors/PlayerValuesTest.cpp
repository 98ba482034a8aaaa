/*
 * Checks what the two players of baked animation hand to the shaders and to the bones. Figure
 * builds a model with one skin part, one rigid part and a bone, freezes it at 0.51 s and draws it,
 * after which the tests read the parts' property blocks and the bone's position. The bone's x
 * equals its frame number, so BoneX reads directly as a frame, fractions included.
 */
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/CustomAnimatorBase.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/scene/Node.h"
#include "support/engine/PixelTest.h"

#include <cmath>

namespace Q7::ScriptCore {
namespace {

/// Two states over a clip of 1 s in 31 frames, which starts at row 100 of the skin data, row 40 of the rigid data,
/// and row 100 of the per-vertex data of 400 rows.
Ptr<BakedAnimationData> OneClip(bool blending)
{
    const auto data = New<BakedAnimationData>();
    data->useAnimationBlending = blending;
    AnimationInfo clip;
    clip.lengthInSeconds = 1;
    // 31 frames span 30 intervals, so a time t stands at frame t * 30: 0.51 s is frame 15.3.
    clip.totalFrames = 31;
    clip.loop = true;
    // The skin and rigid starts differ, so a part given the other type's rows shows up in its
    // parameters.
    clip.skinAnimStartOffset = 100;
    clip.rigidAnimStartOffset = 40;
    clip.bakedVertexAnimationStartOffsetsForEachMesh = {100};
    data->animationInfo = {clip};
    // Both states use clip 0; in a blend they differ by their times alone.
    data->animationStateInfo = {{"S", 0}, {"T", 0}};
    data->totalFrameCount = 400;
    // One bone, which stands at x = f in frame f.
    data->cpuDrivenCustomBoneNames = {"Bone"};
    for (int frame = 0; frame < clip.totalFrames; ++frame) {
        data->cpuDrivenCustomBoneTranslations.emplace_back(static_cast<float>(frame), 0.0f, 0.0f);
        data->cpuDrivenCustomBoneRotations.emplace_back();
    }
    return data;
}

class PlayerValuesTest : public test::PixelTest
{
protected:
    PlayerValuesTest()
    {
        const Ref<engine::Node> camera = engine::Node::Create("Camera");
        camera->AddComponent<engine::Camera>();
        camera->SetPosition({0, 0, -5});
    }

    /// A figure whose two parts are tagged as skin and as rigid, standing at 0.51 s of its clip.
    Ref<AnimatorWrapper> Figure(bool vertexPlayer, bool blending)
    {
        const Ref<engine::Node> figure = engine::Node::Create("Figure");
        // Kept inactive until the wrapper has its kind of player and its data, so that it does not
        // start up half configured.
        figure->SetActive(false);
        for (const RendererShaderType type : {RendererShaderType::SkinShader, RendererShaderType::RigidShader}) {
            const Ref<engine::Node> part =
                engine::Node::Create(type == RendererShaderType::SkinShader ? "Skin" : "Rigid", figure);
            part->AddComponent<engine::MeshRenderer>()->SetSharedMesh(engine::MakeQuad());
            part->AddComponent<RendererTag>()->shaderType = type;
        }
        // The name has to match the entry in cpuDrivenCustomBoneNames, which is how the baked
        // positions find their node.
        engine::Node::Create("Bone", figure);
        const Ref<AnimatorWrapper> wrapper = figure->AddComponent<AnimatorWrapper>();
        wrapper->useCustomAnimator = true;
        wrapper->useVertexAnimator = vertexPlayer;
        wrapper->SetAnimationData(OneClip(blending));
        figure->SetActive(true);
        // At speed 0 the draws below leave the state at 0.51 s, so the expected frame is exact.
        wrapper->SetSpeed(0);
        wrapper->Implementation().Play("T", -1, 0.51f);
        Draw();
        Draw();
        return wrapper;
    }

    static float BoneX(const Ref<AnimatorWrapper>& figure)
    {
        return figure->GetNode()->Find("Bone")->LocalPosition().x;
    }

    static Vector4 ParamsOf(const Ref<AnimatorWrapper>& figure, const char* part)
    {
        return figure->GetNode()->Find(part)->GetComponent<engine::MeshRenderer>()->GetPropertyBlock().GetVector(
            "_AnimationParams");
    }
};

TEST_F(PlayerValuesTest, TheFrameIndexPlayerNamesTheFrameAndTheStartOfItsShaderTypesRows)
{
    for (const bool blending : {false, true}) {
        const Ref<AnimatorWrapper> figure = Figure(false, blending);
        // y is the first row of the part's shader type and z the whole frame within the clip, 15
        // out of 15.3.
        EXPECT_EQ(ParamsOf(figure, "Skin"), Vector4(0, 100, 15, 0)) << blending;
        EXPECT_EQ(ParamsOf(figure, "Rigid"), Vector4(0, 40, 15, 0)) << blending;
        const auto& block = figure->GetNode()->Find("Skin")->GetComponent<engine::MeshRenderer>()->GetPropertyBlock();
        // The property is set only for data that uses blending. Its value is 0 as no blend is
        // under way, and a block without it reads as 0 too.
        EXPECT_EQ(block.HasProperty("_BlendParams"), blending);
        EXPECT_EQ(block.GetFloat("_BlendParams"), 0);
        engine::Destroy(figure->GetNode());
    }
}

TEST_F(PlayerValuesTest, TheVertexPlayerGivesThePlaceAcrossAllRows)
{
    const Ref<AnimatorWrapper> figure = Figure(true, false);
    const Vector4 params = ParamsOf(figure, "Skin");
    EXPECT_EQ(params.x, 4) << "the vertex count of a quad";
    // One place across all 400 rows, with the fraction kept: (15.3 + 100) / 400 = 0.28825.
    EXPECT_FLOAT_EQ(params.y, (0.51f * 30 + 100) / 400);
    EXPECT_EQ(params.z, 0);
    EXPECT_FLOAT_EQ(BoneX(figure), 0.51f * 30) << "between frames 15 and 16";
}

TEST_F(PlayerValuesTest, InABlendTheVertexPlayerBlendsTheBonesBetweenFramesOfBothStates)
{
    const Ref<AnimatorWrapper> figure = Figure(true, true);
    // The fade lasts 10 s, so two draws leave it part way, with the ratio strictly between 0 and 1
    // as asserted below.
    figure->Implementation().CrossFadeInFixedTime("S", 10, -1, 0.21f);
    Draw();
    Draw();
    // The cast to a reference throws if the figure runs on another kind of animator.
    const CustomAnimationStateMachine& machine =
        *dynamic_cast<CustomAnimatorBase&>(figure->Implementation()).StateMachine();
    ASSERT_TRUE(machine.IsInTransitionDuration());
    const float ratio = machine.normalizedDurationRatio();
    ASSERT_GT(ratio, 0);
    ASSERT_LT(ratio, 1);
    const float next = machine.nextStateTimeInTransitionDuration() * 30;
    // On a whole frame, a bone snapped to the nearest frame would give the same result as an
    // interpolated one.
    ASSERT_NE(next, std::round(next)) << "the next state stands between two frames";
    // The old state stays at 15.3. With the next one at frame 6.3 and a ratio of 0.01, for
    // instance, the bone stands at 15.3 - 9 * 0.01 = 15.21.
    EXPECT_NEAR(BoneX(figure), 0.51f * 30 + (next - 0.51f * 30) * ratio, 1e-4f);
}

} // namespace
} // namespace Q7::ScriptCore
