/*
 * ActorUvAnim is given a renderer whose slots repeat one material, then switched between states.
 * InitMaterials replaces the template by a copy, and SetAnimation writes the state's toggle and
 * speed into that copy, so it has to come second.
 */
#include "actors/actor/ActorUvAnim.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/core/CoreTest.h"

namespace Q7::ScriptCore {
namespace {

class ActorUvAnimTest : public test::CoreTest
{
protected:
    ActorUvAnimTest()
    {
        water->m_StateName = "swim";
        water->shaderUvToggleName = "_UvOn";
        water->shaderSpeedName = "_UvSpeed";
        water->baseSpeed = 2;
        water->materialTemplate = waterMaterial;
    }

    Ptr<engine::Material> waterMaterial = New<engine::Material>();
    Ptr<engine::Material> hullMaterial = New<engine::Material>();
    Ptr<ActorUvAnimStateData> water = New<ActorUvAnimStateData>();
};

TEST_F(ActorUvAnimTest, ATemplateInTwoSlotsSharesOneCopyThatTheStatesSwitch)
{
    const Ref<Node> model = Node::Create("Boat");
    const Ref<engine::MeshRenderer> renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({waterMaterial, hullMaterial, waterMaterial});
    const Ref<ActorUvAnim> uv = model->AddComponent<ActorUvAnim>();
    uv->animStateInfos = {water};
    uv->InitMaterials(renderer);

    const auto& slots = renderer->SharedMaterials();
    ASSERT_EQ(slots.size(), 3U);
    // Slots 0 and 2 held the same template and so share one copy; the hull matches no template and
    // keeps its own material.
    EXPECT_NE(slots[0], waterMaterial);
    EXPECT_EQ(slots[0], slots[2]);
    EXPECT_EQ(slots[1], hullMaterial);
    EXPECT_EQ(uv->Materials().size(), 1U);

    uv->SetAnimation("swim");
    EXPECT_EQ(slots[0]->GetInt("_UvOn"), 1);
    EXPECT_FLOAT_EQ(slots[0]->GetFloat("_UvSpeed"), 2);
    // The template itself stays untouched, so other users of it do not start to move.
    EXPECT_EQ(waterMaterial->GetInt("_UvOn"), 0);
    // No entry is named "idle", so the toggle goes back to 0 and the state's hash code to -1.
    uv->SetAnimation("idle");
    EXPECT_EQ(slots[0]->GetInt("_UvOn"), 0);
    EXPECT_EQ(uv->CurrentStateHashCode(), -1);
}

} // namespace
} // namespace Q7::ScriptCore
