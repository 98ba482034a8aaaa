#include "map/clouds/MapCloud.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// A map camera at the origin looking along z, and a configuration whose ranges are single values: fade-in 2 s,
/// scale-up 6 s, hold 3 s, fade-out 2 s, drifting 1 unit a second from half its size.
class MapClouds : public test::CoreTest
{
public:
    MapClouds()
    {
        RegisterTypes();
        const Ref<Node> cameraRoot = Node::Create("MapCamera");
        Node::Create("MainCamera", cameraRoot)->AddComponent<Camera>();
        MapCameraMgr::Init(cameraRoot);
        Conf = Node::Create("Clouds")->AddComponent<MapCloudConf>();
        Conf->FadeIn = {2, 2};
        Conf->FadeInScaleTime = {6, 6};
        Conf->DurationTimeRandom = {3, 3};
        Conf->FadeOut = {2, 2};
        Conf->FadeInScale = {0.5f, 0.5f};
        Conf->MoveSpeedRandom = {1, 1};
    }

    void TearDown() override
    {
        MapCameraMgr::ResetAll();
        CoreTest::TearDown();
    }

    Ref<MapCloud> MakeCloud(Vector3 position = {0, 0, 50})
    {
        const Ref<Node> node = Node::Create("Cloud", Conf->GetNode());
        node->SetPosition(position);
        node->SetLocalScale({2, 2, 2});
        Renderer = node->AddComponent<SpriteRenderer>();
        const Ref<MapCloud> cloud = node->AddComponent<MapCloud>();
        cloud->mAutoScreenScale = false;
        cloud->SetMapCloudConf(Conf);
        return cloud;
    }

    /// Steps frames of a quarter second until the cloud has lived that long.
    void LiveUntil(const Ref<MapCloud>& cloud, float seconds)
    {
        while (cloud->liveTime() < seconds - 0.001f && !cloud->IsEnded) {
            Step(0.25f);
        }
    }

    Ref<MapCloudConf> Conf;
    Ref<SpriteRenderer> Renderer;
};

TEST_F(MapClouds, ACloudFadesInWhileItGrowsHoldsFadesOutAndEnds)
{
    const Ref<MapCloud> cloud = MakeCloud();
    Step(0.25f);
    EXPECT_FLOAT_EQ(cloud->fadeOutStart(), 9);
    EXPECT_FLOAT_EQ(cloud->fadeOutEnd(), 11);

    LiveUntil(cloud, 1);
    EXPECT_NEAR(Renderer->Tint.a, 0.5f, 1e-4);
    EXPECT_NEAR(cloud->GetNode()->LocalScale().x, 1 + 1.0f / 6, 1e-4);
    LiveUntil(cloud, 3);
    // In as far as its last fading frame took it, at 1.75 s, and still growing.
    EXPECT_NEAR(Renderer->Tint.a, 0.875f, 1e-4);
    EXPECT_NEAR(cloud->GetNode()->LocalScale().x, 1.5f, 1e-4);
    LiveUntil(cloud, 8);
    // Likewise grown as far as its last growing frame, at 5.75 s.
    EXPECT_NEAR(cloud->GetNode()->LocalScale().x, 1 + 5.75f / 6, 1e-4);
    EXPECT_NEAR(Renderer->Tint.a, 0.875f, 1e-4);
    LiveUntil(cloud, 10);
    EXPECT_GT(Renderer->Tint.a, 0.2f);
    EXPECT_LT(Renderer->Tint.a, 0.8f);
    // The last fading step before the end leaves nothing to see.
    LiveUntil(cloud, 11);
    EXPECT_FALSE(cloud->IsEnded);
    EXPECT_NEAR(Renderer->Tint.a, 0, 1e-4);
    LiveUntil(cloud, 11.25f);
    EXPECT_TRUE(cloud->IsEnded);
    EXPECT_FALSE(cloud->GetNode()->ActiveSelf());
    // It drifted along x all the while.
    EXPECT_NEAR(cloud->GetNode()->Position().x, 11.25f, 1e-3);
}

TEST_F(MapClouds, AZoomFarFromItsBirthStartsTheFadeOut)
{
    const Ref<MapCloud> cloud = MakeCloud();
    cloud->StartZoom = 2;
    Step(0.25f);
    cloud->SetZoom(2.125f);
    EXPECT_FLOAT_EQ(cloud->liveTime(), 0.25f);
    cloud->SetZoom(1.75f);
    EXPECT_FLOAT_EQ(cloud->liveTime(), 9);
}

TEST_F(MapClouds, ACloudLeavingTheViewOrWithoutConfigurationEnds)
{
    Conf->MoveSpeedRandom = {400, 400};
    const Ref<MapCloud> drifting = MakeCloud();
    Step(0.25f);
    EXPECT_FALSE(drifting->IsEnded);
    // Far beyond the right edge of the view.
    Step(0.25f);
    Step(0.25f);
    EXPECT_TRUE(drifting->IsEnded);

    test::ExpectError("没有正确的设置mapcloud 的 conf");
    const Ref<MapCloud> lost = MakeCloud();
    lost->SetMapCloudConf(nullptr);
    Step(0.25f);
    EXPECT_TRUE(lost->IsEnded);
}

TEST_F(MapClouds, SwitchingCloudsOffHidesTheConfigurationOnce)
{
    EXPECT_TRUE(MapCloudConf::CloudEnable());
    EXPECT_EQ(MapCloudConf::I(), Conf);
    Conf->SetCloudEnable(false);
    EXPECT_FALSE(Conf->GetNode()->ActiveSelf());
    Conf->GetNode()->SetActive(true);
    Conf->SetCloudEnable(false);
    EXPECT_TRUE(Conf->GetNode()->ActiveSelf());
    Conf->SetCloudEnable(true);
    EXPECT_TRUE(MapCloudConf::CloudEnable());
}

} // namespace
} // namespace QEL::Map
