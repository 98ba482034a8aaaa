/*
 * Checks how the graphics component turns a quality level into shader keywords, pipeline settings
 * and shader detail limits, and how it arranges the UI camera against the main camera. Quality is
 * applied directly or through GameQuality, whose changes the component follows. The camera mode is
 * recomputed from the window manager's flag when asked, unless the special mode holds it. Some of
 * this state is static, so the last test checks that it ends with the run.
 */
#include "script/graphics/GraphicsInit.h"
#include "core/quality/GameQuality.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/PipelineSettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/script/ScriptTest.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

class GraphicsInitTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        // The application root starts the audio, whose settings lie in the core's content.
        StartScript("", {"core"});
        Graphics = Node::Create("Graphics")->AddComponent<GraphicsInit>();
        // Gives the new component a frame to start before a test changes the quality.
        Step();
    }

    static bool UiOverWorld()
    {
        const Ref<Camera> ui = UICamera::Instance();
        const std::vector<Ref<Camera>>& stack = Camera::Main()->Stack;
        // Both conditions are needed: the UI camera must be an overlay and also be in the main
        // camera's stack.
        return ui->RenderType == CameraRenderType::Overlay && std::ranges::find(stack, ui) != stack.end();
    }

    Ref<GraphicsInit> Graphics;
};

TEST_F(GraphicsInitTest, EveryLevelTurnsOnItsOwnKeywordAndTheHighestTakesTheHighSettings)
{
    struct Case
    {
        RenderQuality Quality;
        const char* Keyword;
    };
    for (const Case c : {Case{RenderQuality::LowQuality, "LOW"}, Case{RenderQuality::MediumQuality, "MEDIUM"},
                         Case{RenderQuality::HighQuality, "HIGH"}, Case{RenderQuality::VeryHighQuality, "HIGH"}}) {
        Graphics->ApplyQuality(c.Quality);
        // All three keywords are checked at each level, so one left on by the level before is
        // noticed. VeryHighQuality has no keyword of its own and shares HIGH.
        for (const char* keyword : {"LOW", "MEDIUM", "HIGH"}) {
            // The string_view makes this compare the characters; two plain char pointers would
            // compare addresses.
            EXPECT_EQ(Shader::IsGlobalKeywordEnabled(keyword), std::string_view(keyword) == c.Keyword)
                << static_cast<int>(c.Quality) << " " << keyword;
        }
    }
}

TEST_F(GraphicsInitTest, EveryLevelMakesItsPipelineSettingsActive)
{
    struct Case
    {
        RenderQuality Quality;
        const char* Settings;
        float ShadowDistance;
    };
    for (const Case c : {Case{RenderQuality::LowQuality, "Q7_Pipeline_Low", 120},
                         Case{RenderQuality::HighQuality, "Q7_Pipeline_High", 0},
                         Case{RenderQuality::MediumQuality, "Q7_Pipeline_Medium", 200},
                         Case{RenderQuality::VeryHighQuality, "Q7_Pipeline_High", 0}}) {
        // A value that none of the cases expects, so the distance read below must have been
        // written by ApplyQuality and not left from the previous level.
        RenderPipeline::SetShadowDistance(1);
        Graphics->ApplyQuality(c.Quality);
        // Stops the test before the settings are dereferenced.
        ASSERT_TRUE(RenderPipeline::Settings());
        EXPECT_EQ(RenderPipeline::Settings()->Name, c.Settings);
        EXPECT_EQ(RenderPipeline::ShadowDistance(), c.ShadowDistance);
    }
}

TEST_F(GraphicsInitTest, AQualityChangeCapsTheDetailOfTheListedShadersAndSkipsAMissingOne)
{
    const Ptr<Shader> listed = Shader::Add("#pragma shader Test/Detailed\n#pragma pass MAIN\n#pragma pass FINE\n"
                                           "#pragma lod 500\n#pragma fragment\nvoid main() { Emit(vColor); }");
    const Ptr<Shader> other = Shader::Add("#pragma shader Test/Other\n#pragma fragment\nvoid main() { Emit(vColor); }");
    // The missing name comes first, so the limit on the second shows that the loop goes on after a
    // failed lookup.
    Graphics->ShaderLODList = {"Test/Missing", "Test/Detailed"};
    test::ExpectError("[GraphicsInit] shader not found in ShaderLODList!");
    GameQuality::SetQuality(RenderQuality::LowQuality, false);
    GameQuality::SetQuality(RenderQuality::HighQuality, false);
    EXPECT_EQ(listed->MaximumLOD(), 500);
    // The shader is not in the list and keeps -1, the value of one without a limit.
    EXPECT_EQ(other->MaximumLOD(), -1);
    GameQuality::SetQuality(RenderQuality::MediumQuality, false);
    EXPECT_EQ(listed->MaximumLOD(), 400);
    // Three quality changes met the missing shader, but it is reported once.
    EXPECT_EQ(test::CountErrors("ShaderLODList"), 1);
}

TEST_F(GraphicsInitTest, InTheCityAWindowThatHidesTheWorldLeavesTheUiAloneAndClosingItStacksItAgain)
{
    Await(App->Init());
    Step();
    GraphicsInit::SetupMainCameraRendering(true);
    EXPECT_TRUE(UiOverWorld());

    // Setting the flag alone isn't relied on to change the cameras; the update that follows reads
    // it.
    WndMgr::SetIsStopMapCamera(true);
    GraphicsInit::UpdateCameraRenderingMode();
    EXPECT_EQ(UICamera::Instance()->RenderType, CameraRenderType::Base);

    WndMgr::SetIsStopMapCamera(false);
    GraphicsInit::UpdateCameraRenderingMode();
    EXPECT_TRUE(UiOverWorld());
}

TEST_F(GraphicsInitTest, TheSpecialModeHoldsTheStackingUntilItEnds)
{
    Await(App->Init());
    Step();
    GraphicsInit::SetupMainCameraRendering(true);
    GraphicsInit::SetSpecialCameraMode(true);
    WndMgr::SetIsStopMapCamera(true);
    GraphicsInit::UpdateCameraRenderingMode();
    // The update was asked for while the flag says the world is hidden, yet the UI stays stacked
    // because the special mode is on.
    EXPECT_TRUE(UiOverWorld());

    GraphicsInit::SetSpecialCameraMode(false);
    // No update is called here: leaving the special mode applies the change that was held back.
    EXPECT_EQ(UICamera::Instance()->RenderType, CameraRenderType::Base);
}

// The game starts again in the same process, as each test does: what one run decided is not the next run's.
TEST_F(GraphicsInitTest, WhatARunDecidedEndsWithIt)
{
    Await(App->Init());
    Step();
    Graphics->ShaderLODList = {"Test/Missing"};
    test::ExpectError("[GraphicsInit] shader not found in ShaderLODList!");
    Graphics->ApplyQuality(RenderQuality::LowQuality);
    GraphicsInit::SetSpecialCameraMode(true);
    // Ends the run with the special mode still on and the missing shader already reported, the two
    // things that must not carry over.
    engine::FrameLoop::Shutdown();

    EXPECT_FALSE(GraphicsInit::IsInSpecialCameraMode());
    // A new component on a new node stands for the next run; the old one isn't used after the
    // shutdown.
    const Ref<GraphicsInit> next = Node::Create("Graphics")->AddComponent<GraphicsInit>();
    next->ShaderLODList = {"Test/Missing"};
    test::ExpectError("[GraphicsInit] shader not found in ShaderLODList!");
    next->ApplyQuality(RenderQuality::LowQuality);
    // One report from each run. A count of 1 would mean that the note of what was already reported
    // outlived the shutdown.
    EXPECT_EQ(test::CountErrors("ShaderLODList"), 2);
}

} // namespace
} // namespace Q7::ScriptCore
