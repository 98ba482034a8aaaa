/*
 * Places a camera over a filled grid and checks which deck sounds the ambience module posts as the
 * view moves. The fixture builds a camera rig, offers it through the resources, and registers the
 * game time, the camera manager and, after one step, the ambience module. The test then fills
 * cells with boards, moves the camera, which also steps the game, and reads the names posted so
 * far. The managers are shared instances, so the teardown has to take them out again.
 */
#include "core/audio/AudioConfig.h"
#include "core/audio/GameAudio.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "game/audio/AmbAudioModule.h"
#include "game/city/block/CityBlockTypes.h"
#include "net/time/GameTime.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "support/game/CityGridTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Audio {
namespace {

using City::CityBlockInfo;
using ScriptCore::CameraMgr;

/// The ambience over the city's grid, seen by the city's camera.
class DeckAudioTest : public test::CityGridTest
{
protected:
    void SetUp() override
    {
        StartGrid("{}");
        // The city's camera rig: a brain that drives the main camera, and the virtual camera that it follows.
        const Ptr<Node> rig = New<Node>("CameraRoot");
        const Ptr<Node> brain = New<Node>("Brain");
        brain->Tag = "MainCamera";
        brain->AddComponent<engine::Camera>();
        brain->AddComponent<engine::CameraBrain>();
        brain->SetParent(rig.Get());
        const Ptr<Node> view = New<Node>("VirtualCamera");
        view->AddComponent<engine::VirtualCamera>();
        view->SetParent(rig.Get());
        // The rig goes in under the camera manager's own path, before that manager is registered
        // and switched on below.
        Resources->Add(CameraMgr::kCameraRootPath, rig);
        ResourceMgr::Install(Resources);
        SingletonConfig<AudioConfig>::Set(New<AudioConfig>());
        GameAudio::Init();
        SingletonConfig<ScriptCore::CameraConfig>::Set(New<ScriptCore::CameraConfig>());
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(CameraMgr::I());
        CameraMgr::I().SetSceneCamera(New<ScriptCore::SceneCfg>());
        CameraMgr::I().SwitchStart(ScriptCore::CameraModeType::Frozen);
        Step();
        ModuleMgr::I().Register(AmbAudioModule::I(), true);
    }

    void TearDown() override
    {
        // Unregistered in the reverse order of `SetUp`, with the grid's own teardown last.
        ModuleMgr::I().UnRegister(AmbAudioModule::I());
        ModuleMgr::I().UnRegister(CameraMgr::I());
        ModuleMgr::I().UnRegister(GameTime::I());
        CameraMgr::I().SetSceneCamera(nullptr);
        SingletonConfig<ScriptCore::CameraConfig>::Set(nullptr);
        GameAudio::DeInit();
        CityGridTest::TearDown();
    }

    /// Looks at a point on the sea from `height` up, turned by `yaw` about the vertical.
    void LookAt(Vector3 point, float height, float yaw)
    {
        // Looking down at 50 degrees, the camera has to stand height / tan(50) behind the point to
        // have it in the middle of the view: about 16.8 for a height of 20, and 50.3 for 60.
        constexpr float kPitch = 50;
        const float back = height / std::tan(kPitch * 3.14159265f / 180);
        // Yaw 0 looks along +z, so behind is towards -z. Yaw 20 at height 20 gives about (-5.7,
        // 20, -15.8).
        const Vector3 behind(-std::sin(yaw * 3.14159265f / 180) * back, height,
                             -std::cos(yaw * 3.14159265f / 180) * back);
        CameraMgr::I().DoModifyCamera({point + behind, {kPitch, yaw, 0}, 35});
        Step();
        Step();
    }

    static std::vector<std::string> Deck()
    {
        std::vector<std::string> names;
        for (const auto& event : engine::Audio::PostedEvents()) {
            // Matching the end of the name takes in both the Play_ and the Stop_ event, in the
            // order of posting.
            if (event.Name.ends_with(AmbAudioModule::AmbDeck)) {
                names.push_back(event.Name);
            }
        }
        return names;
    }
};

TEST_F(DeckAudioTest, TheDeckCreaksWhileBoardsLieInTheMiddleOfALowView)
{
    Fill(58, 58, 4, 4, CityBlockInfo::Board);
    LookAt(Vector3(30, 0, 30), 20, 0);
    AmbAudioModule::I().ResetCamera();
    EXPECT_THAT(Deck(), testing::IsEmpty()) << "the boards lie outside the view";

    LookAt(Vector3(60, 0, 60), 20, 0);
    EXPECT_THAT(Deck(), testing::ElementsAre("Play_amb_wood_deck_crack_near"));
    // The names add up from view to view, so a single Play here also shows that turning did not
    // start the sound again.
    LookAt(Vector3(60, 0, 60), 20, 20);
    EXPECT_THAT(Deck(), testing::ElementsAre("Play_amb_wood_deck_crack_near")) << "turned, it still sees them";

    // Only the height differs from the view before, so the Stop comes from the height alone.
    LookAt(Vector3(60, 0, 60), 60, 20);
    EXPECT_THAT(Deck(), testing::ElementsAre("Play_amb_wood_deck_crack_near", "Stop_amb_wood_deck_crack_near"))
        << "too high to hear the boards";
}

} // namespace
} // namespace Q7::ScriptGame::Audio
