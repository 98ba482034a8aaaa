/*
 * Tests four effects by what they leave behind: the rain's switch in a volume's profile, a role's
 * colours in a renderer's property block, foam stamped into the water's mask, and the colour copy
 * that water shaders read. Rain travels as an event through the one EventMgr, which the base
 * fixture initialises before a test adds its listeners. The foam and copy tests record graphics
 * calls around a single action and compare shader, pass and target. Shader globals, the keyword of
 * the copy and WaterSystem::Ins are shared state, so the order of creating, enabling and releasing
 * matters.
 */
#include "core/events/EventMgr.h"
#include "engine/RegisterTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Volume.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/water/WaterContent.h"
#include "water/RegisterTypes.h"
#include "water/effects/GameRoleColor.h"
#include "water/effects/HVN_CopyColor_CommandPass.h"
#include "water/effects/PostProcessingListener.h"
#include "water/effects/ScreenWaterEvents.h"
#include "water/effects/WaterSystemInteractObj.h"
#include "water/settings/HVN_ShaderConstants.h"
#include "water/system/WaterSystem.h"

namespace HVN {
namespace {

using engine::GraphicsCall;
using QEL::EventMgr;

class SceneEffectsTest : public test::EngineTest
{
protected:
    SceneEffectsTest()
    {
        engine::RegisterTypes();
        RegisterTypes();
        // GoogleTest builds a new fixture for each test, so Init runs anew before a test's first
        // listener is added.
        EventMgr::I().Init();
    }

    /// A post-processing volume whose profile runs water over the lens, or holds nothing, with its listener.
    static base::Ref<PostProcessingListener> Lens(bool withScreenWater = true)
    {
        auto profile = New<engine::VolumeProfile>();
        if (withScreenWater) {
            profile->Components.push_back(New<engine::ScreenWater>());
        }
        const auto node = engine::Node::Create("Lens");
        // The volume and its profile must be in place before the listener is added: a listener
        // that finds no volume switches its object off.
        node->AddComponent<engine::Volume>()->SharedProfile = profile;
        return node->AddComponent<PostProcessingListener>();
    }

    static bool IsWet(const PostProcessingListener& listener)
    {
        // Reads the volume's own Profile(), where the switch lands, not SharedProfile. The result
        // of TryGet is used unchecked, so the listener must come from a Lens with screen water.
        return listener.FoundVolume()->Profile()->TryGet<engine::ScreenWater>()->Enable;
    }

    // The listeners have acted by the time this returns; the tests look at the profile straight
    // away, without a frame between.
    static void Rain(bool enable) { EventMgr::I().FireEvent("Weather", TEventScreenWater{.Enable = enable}); }
};

TEST_F(SceneEffectsTest, TheRainsSwitchReachesTheVolumeWhileTheListenerIsEnabledAgainAndAgain)
{
    const auto listener = Lens();
    // Kept to show that the switch is written to the volume's own copy; writing into the shared
    // profile would wet every volume that uses it.
    const base::Ptr<engine::VolumeProfile> shared = listener->FoundVolume()->SharedProfile;
    Rain(true);
    EXPECT_TRUE(IsWet(*listener));
    EXPECT_FALSE(shared->TryGet<engine::ScreenWater>()->Enable) << "the shared profile stays as it was";

    listener->SetEnabled(false);
    Rain(false);
    EXPECT_TRUE(IsWet(*listener)) << "not listening while disabled";
    listener->SetEnabled(true);
    // The stop that was fired while the listener was disabled is lost to it, so it is sent again.
    Rain(false);
    EXPECT_FALSE(IsWet(*listener));
    // A second round shows that subscribing again works more than once.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    Rain(true);
    EXPECT_TRUE(IsWet(*listener));
}

TEST_F(SceneEffectsTest, TwoListenersOfScenesSideBySideBothHearTheWeather)
{
    const auto city = Lens();
    const auto storm = Lens();
    Rain(true);
    EXPECT_TRUE(IsWet(*city));
    EXPECT_TRUE(IsWet(*storm));
    // Its subscription has to go with it, and that one alone. The Step lets the destruction take
    // effect before the next event is fired.
    engine::Destroy(storm->GetNode());
    Step();
    Rain(false);
    EXPECT_FALSE(IsWet(*city)) << "the other one leaving takes nothing of this one's";
}

TEST_F(SceneEffectsTest, AProfileWithoutScreenWaterIgnoresTheRainAndNoVolumeSwitchesTheObjectOff)
{
    const auto plain = Lens(false);
    Rain(true);
    // The switch does not add the missing component to the profile; the list stays empty.
    EXPECT_TRUE(plain->FoundVolume()->Profile()->Components.empty());

    const auto bare = engine::Node::Create("Bare");
    bare->AddComponent<PostProcessingListener>();
    EXPECT_FALSE(bare->ActiveSelf());
    EXPECT_NO_THROW(Rain(false));
}

TEST_F(SceneEffectsTest, ARoleColourWritesItsColoursIntoTheRenderersBlockAndKeepsTheRest)
{
    const auto model = engine::Node::Create("Sailor");
    const auto renderer = model->AddComponent<engine::MeshRenderer>();
    // Set before the role writes its own values: replacing the block instead of editing it would
    // lose this one.
    renderer->EditPropertyBlock().SetFloat("_Other", 3);
    const auto role = model->AddComponent<GameRoleColor>();
    role->RCol = base::Color::Red;
    role->BCol = base::Color(0, 0, 1, 0.5f);
    // The first frame starts the component, which finds its renderer and writes the colours
    // without a call to SetCol from here.
    Step();
    const engine::MaterialPropertyBlock& block = renderer->GetPropertyBlock();
    EXPECT_EQ(role->Render.Get(), renderer.Get()) << "found on its object at start";
    EXPECT_EQ(block.GetColor("_RCol"), base::Color::Red);
    // GCol and CountInfo were not set above, so white and (1, 1, 0, 0) are their defaults.
    EXPECT_EQ(block.GetColor("_GCol"), base::Color::White);
    EXPECT_EQ(block.GetColor("_BCol"), base::Color(0, 0, 1, 0.5f));
    EXPECT_EQ(block.GetVector("_CountInfo"), base::Vector4(1, 1, 0, 0));
    EXPECT_EQ(block.GetFloat("_IsMask"), 1);
    EXPECT_EQ(block.GetFloat("_Other"), 3);

    role->IsMask = false;
    role->CountInfo = {4, 2, 1, 0};
    // Writes the changed fields at once, with no frame between. The flag goes into the block as a
    // float, 1 or 0.
    role->SetCol();
    EXPECT_EQ(renderer->GetPropertyBlock().GetFloat("_IsMask"), 0);
    EXPECT_EQ(renderer->GetPropertyBlock().GetVector("_CountInfo"), base::Vector4(4, 2, 1, 0));

    const auto bare = engine::Node::Create("Bare")->AddComponent<GameRoleColor>();
    Step();
    // Without a renderer on the object Render stays empty, and SetCol has to cope with that.
    EXPECT_FALSE(bare->Render);
    EXPECT_NO_THROW(bare->SetCol());
}

/// A water with a foam composition mask of 120 m, its calls recorded.
class FoamMaskTest : public SceneEffectsTest
{
protected:
    FoamMaskTest()
    {
        test::BakeWaterPrograms(m_Content);
        const auto node = engine::Node::Create("Water");
        // The node is inactive while the water is added, so that UseFoamMask is already set when
        // the water is first enabled.
        node->SetActive(false);
        Water = node->AddComponent<WaterSystem>();
        Water->UseFoamMask = true;
        node->SetActive(true);
    }

    /// An interacting object, enabled with its calls recorded.
    base::Ref<WaterSystemInteractObj> Raft(WaterSystemInteractObj::AreaType type, std::vector<GraphicsCall>& calls)
    {
        const auto node = engine::Node::Create("Raft");
        // Type, width and position must be set before the object is enabled, because enabling is
        // what stamps the patch.
        node->SetActive(false);
        const auto raft = node->AddComponent<WaterSystemInteractObj>();
        raft->Type = type;
        raft->Width = 12;
        raft->InteractPosition = {30, 90};
        // Recording starts right before the activation, so calls holds what enabling draws and
        // nothing of the setup.
        engine::Graphics::StartRecording();
        node->SetActive(true);
        calls = engine::Graphics::StopRecording();
        return raft;
    }

    static std::vector<GraphicsCall> Disable(const base::Ref<WaterSystemInteractObj>& raft)
    {
        // Disables the component and not its node; the calls made by that are returned.
        engine::Graphics::StartRecording();
        raft->SetEnabled(false);
        return engine::Graphics::StopRecording();
    }

    /// The blits, as pass and target.
    static std::vector<std::pair<int, std::string>> Blits(const std::vector<GraphicsCall>& calls)
    {
        // Keeps the blits in the order they were made and leaves out other kinds of calls. Each
        // blit is also checked to use the foam mask shader, and only its first target is noted.
        std::vector<std::pair<int, std::string>> blits;
        for (const GraphicsCall& call : calls) {
            if (call.What == GraphicsCall::Kind::Blit) {
                EXPECT_EQ(call.Shader, HVN_ShaderConstants::ShaderNames::ComputeFoamMaskShaderName);
                blits.emplace_back(call.Pass, call.Targets.at(0));
            }
        }
        return blits;
    }

    base::Ref<WaterSystem> Water;

private:
    // Handed to BakeWaterPrograms in the constructor and kept as long as the fixture, since the
    // tests draw with the water's programs.
    std::optional<test::BakedContent> m_Content;
};

TEST_F(FoamMaskTest, AnObjectStampsItsPatchWhenEnabledAndErasesTheSamePatchWhenDisabled)
{
    using Area = WaterSystemInteractObj::AreaType;
    using Blit = std::pair<int, std::string>;
    struct Case
    {
        Area Type;
        // Pass numbers of the foam mask shader: each shape has one pass to stamp and another to
        // erase.
        int Stamp, Erase;
    };
    for (const Case c : {Case{Area::Cube, 1, 2}, Case{Area::Sphere, 3, 4}}) {
        std::vector<GraphicsCall> calls;
        const auto raft = Raft(c.Type, calls);
        // Two blits make one stamp: the shape's pass goes into tempRT, and pass 5 then goes into
        // the target that bears the object's name.
        EXPECT_EQ(Blits(calls), (std::vector<Blit>{{c.Stamp, "tempRT"}, {5, "Raft"}}));
        const base::Ptr<engine::Material>& material = Water->FoamCompositionMaterial();
        ASSERT_TRUE(material);
        // Position and size are fractions of the 120 m mask: 30 / 120 = 0.25 and 90 / 120 = 0.75.
        // The size is half the width, 6 / 120 = 0.05.
        EXPECT_EQ(material->GetVector("_CombinePos"), base::Vector4(0.25f, 0.75f, 0, 0));
        EXPECT_FLOAT_EQ(material->GetFloat("_CombineSize"), 0.05f);
        EXPECT_FLOAT_EQ(material->GetFloat("_range"), 100);
        ASSERT_TRUE(Water->FoamCompositionMask());
        EXPECT_EQ(Water->FoamCompositionMask()->Width(), 256);

        // Cleared so that the check after the disable proves that erasing sets the position again;
        // otherwise the stamp's value would still be there and pass.
        material->SetVector("_CombinePos", {});
        EXPECT_EQ(Blits(Disable(raft)), (std::vector<Blit>{{c.Erase, "tempRT"}, {5, "Raft"}}));
        EXPECT_EQ(material->GetVector("_CombinePos"), base::Vector4(0.25f, 0.75f, 0, 0)) << "the same patch";
        // The raft leaves before the next shape is tried, so that each case has one object on the
        // water.
        engine::Destroy(raft->GetNode());
        Step();
    }
}

TEST_F(FoamMaskTest, AWaterWithoutAMaskOrNoWaterAtAllTakesNoFoam)
{
    std::vector<GraphicsCall> calls;
    // With the mask off there are no calls of any kind, neither on enabling nor on disabling, and
    // no mask texture is made.
    Water->UseFoamMask = false;
    auto raft = Raft(WaterSystemInteractObj::AreaType::Cube, calls);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Disable(raft).empty());
    EXPECT_FALSE(Water->FoamCompositionMask());

    Water->UseFoamMask = true;
    // Positions and widths are divided by this size, so with 0 there is no place for a patch: the
    // error is logged and nothing is blitted.
    Water->MaskSize = 0;
    test::ExpectError("has no size");
    raft = Raft(WaterSystemInteractObj::AreaType::Cube, calls);
    EXPECT_TRUE(Blits(calls).empty());

    // The Step completes the destruction; after it Ins is empty, and a raft enabled later finds no
    // water to draw on.
    engine::Destroy(Water->GetNode());
    engine::Destroy(raft->GetNode());
    Step();
    EXPECT_FALSE(WaterSystem::Ins);
    raft = Raft(WaterSystemInteractObj::AreaType::Sphere, calls);
    EXPECT_TRUE(calls.empty()) << "the water that was made last is gone";
    EXPECT_TRUE(Disable(raft).empty());
}

TEST_F(FoamMaskTest, TheColourCopyGoesIntoCameraOpaqueTextureAndCanBeMadeAgain)
{
    const auto camera = engine::Node::Create("Eye")->AddComponent<engine::Camera>();
    const auto opaque = New<engine::RenderTexture>(64, 32, true);
    opaque->Name = "Opaque";
    const auto pass = New<HVN_CopyColor_CommandPass>();
    pass->Initialize(Water, opaque);
    ASSERT_TRUE(pass->IsInitialized());
    // Held beyond the Release below, so that the texture of the second Initialize can be compared
    // with it.
    const base::Ptr<engine::RenderTexture> copy = pass->GetTargetColorBuffer().rt;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name, "_CameraOpaqueTexture");
    EXPECT_EQ(copy->Format(), HVN_CoreUtils::GetGraphicsFormatHDR());
    EXPECT_EQ(copy->Wrap, engine::TextureWrap::Repeat);
    EXPECT_EQ(copy->Filter, engine::FilterMode::Bilinear);
    EXPECT_FALSE(copy->HasDepth());
    // The size is checked against RTHandles at full scale, not against the 64 by 32 source.
    EXPECT_EQ(base::Vector2Int(copy->Width(), copy->Height()), RTHandles::ScaledSize({1, 1}));

    engine::CommandBuffer cmd("Copy");
    pass->Execute(*camera, cmd);
    // Execute has just written its commands into cmd, and recording starts after that. The single
    // call found is therefore the one that running the buffer makes.
    engine::Graphics::StartRecording();
    cmd.Execute();
    const std::vector<GraphicsCall> calls = engine::Graphics::StopRecording();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Shader, HVN_ShaderConstants::ShaderNames::CopyColorShaderName);
    EXPECT_EQ(calls[0].Pass, 0);
    EXPECT_EQ(calls[0].Targets, std::vector<std::string>{"_CameraOpaqueTexture"});
    const engine::ShaderValues& globals = engine::Shader::Globals();
    // The pass hands its source to the shader through a global, then publishes the copy under its
    // name, together with its scale and the keyword that tells shaders it exists.
    EXPECT_EQ(globals.GetTexture("_SourceRT").Get(), opaque.Get());
    EXPECT_EQ(globals.GetTexture("_CameraOpaqueTexture").Get(), copy.Get());
    EXPECT_EQ(globals.GetVector("_CameraOpaqueTexture_RTHandleScale"), RTHandles::ScaleVector());
    EXPECT_TRUE(engine::Shader::IsGlobalKeywordEnabled(HVN_ShaderConstants_PlatformSpecific::CAMERA_OPAQUE_TEXTURE));

    pass->Release();
    EXPECT_FALSE(pass->IsInitialized());
    EXPECT_FALSE(pass->GetTargetColorBuffer().rt);
    EXPECT_FALSE(engine::Shader::IsGlobalKeywordEnabled(HVN_ShaderConstants_PlatformSpecific::CAMERA_OPAQUE_TEXTURE))
        << "the water no longer looks for a copy";
    pass->Initialize(Water, opaque);
    EXPECT_TRUE(pass->IsInitialized());
    EXPECT_TRUE(pass->GetTargetColorBuffer().rt);
    EXPECT_NE(pass->GetTargetColorBuffer().rt.Get(), copy.Get());
    // The globals outlive the pass; releasing it here turns the keyword off again, as the first
    // Release did.
    pass->Release();
}

} // namespace
} // namespace HVN
