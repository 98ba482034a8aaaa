/*
 * Opens a window that hangs on a point of the map and checks when it places its panel again and
 * what it asks of the camera. A test moves the fake map's Centre, lets a frame pass, and reads the
 * panel's position or the list of calls. A camera flight ends when the test calls Arrive, so the
 * time before and after the arrival can be looked at apart.
 */
#include "ui/popups/UIPopMovingWnd.h"
#include "base/text/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "map/view/IMapView.h"
#include "support/ui/WindowTest.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A map whose camera moves when the test says so, and which writes down what it is asked to do.
class FakeMap final : public Object, public Map::IMapView
{
public:
    Ref<Camera> MapCamera() const override { return nullptr; }
    Ref<Node> MapCameraRoot() const override { return nullptr; }
    Vector3 GetLookAtPosition() const override { return Centre; }
    float GetZoom() const override { return 1; }
    Rect GetRenderArea() const override { return {}; }

    void MoveCameraToTarget(float x, float z, float duration, Action<> onCameraReachTarget) override
    {
        Calls.push_back(Format("fly to {0}, {1} in {2}", x, z, duration));
        m_Arrival = std::move(onCameraReachTarget);
    }
    void MoveCameraToTarget(float x, float z, float, float, float, Action<> onCameraReachTarget) override
    {
        // Logged as a flight of 0 s, so the "in 0.3" that the tests expect also shows that the
        // window used the shorter overload.
        MoveCameraToTarget(x, z, 0, std::move(onCameraReachTarget));
    }
    void StartFollowTarget(float x, float z, float catchDuration) override
    {
        Calls.push_back(Format("follow {0}, {1} in {2}", x, z, catchDuration));
    }

    // Takes the callback out before it runs, so it fires once and may start a new flight that
    // stores its own. A flight must have been asked for first.
    void Arrive() { std::exchange(m_Arrival, {})(); }

    Vector3 Centre;
    std::vector<std::string> Calls;

private:
    Action<> m_Arrival;
};

class UIPin : public UIPopMovingWnd
{
public:
    UIPin()
    {
        assetPath = "Pin";
        SyncLoad = true;
    }
};

class UIFollowingPin final : public UIPin
{
public:
    UIFollowingPin()
    {
        IsFollowTarget = true;
        RefPosition = {10, 0, 20};
        CatchDuration = 0.5f;
    }
};

class UIPopMovingWndTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        StartUi(R"(
template Pin:
  use: Overlay
  /centre_other:
    anchor: bottom-left
    size: [300, 200]
    /cont_arrows:
      /arrow_${side}: {each: {side: [left, right, top, bottom]}, size: 20})");
        Map::IMapView::Install(Map);
    }

    void TearDown() override
    {
        // The map is installed through a static call and would stay there after the fixture and
        // its Map member are gone.
        Map::IMapView::Install(nullptr);
        WindowTest::TearDown();
    }

    /// The panel's bottom left, where the arrow points from.
    Vector2 PanelAt(const Ptr<UIPin>& pin) const
    {
        return pin->GetComponent<RectTransform>("centre_other")->AnchoredPosition();
    }
    void MoveMap()
    {
        Map->Centre += Vector3(1, 0, 1);
        Step();
    }

    // Hides the namespace of the same name in this class, yet Map::IMapView still works: a name
    // before :: is looked up among namespaces and types, not variables.
    const Ptr<FakeMap> Map = New<FakeMap>();
};

TEST_F(UIPopMovingWndTest, ThePanelIsPlacedAgainOnlyWhenTheMapMoves)
{
    const Ptr<UIPin> pin = Open<UIPin>();
    pin->UIPosition = {400, 800, 0};
    Step();
    const Vector2 unplaced = PanelAt(pin);

    MoveMap();
    EXPECT_EQ(PanelAt(pin), Vector2(400, 900));
    EXPECT_NE(PanelAt(pin), unplaced);
    EXPECT_TRUE(pin->GetChild("arrow_bottom")->ActiveSelf());
    EXPECT_FALSE(pin->GetChild("arrow_top")->ActiveSelf());

    // A new UIPosition alone moves nothing. Once the map moves, 1850 has no room above, so the
    // panel goes 100 below it and the other arrow shows.
    pin->UIPosition = {300, 1850, 0};
    Step();
    EXPECT_EQ(PanelAt(pin), Vector2(400, 900));
    MoveMap();
    EXPECT_EQ(PanelAt(pin), Vector2(300, 1750));
    EXPECT_TRUE(pin->GetChild("arrow_top")->ActiveSelf());
    EXPECT_FALSE(pin->GetChild("arrow_bottom")->ActiveSelf());
    EXPECT_THAT(Map->Calls, IsEmpty());
}

TEST_F(UIPopMovingWndTest, TheCameraFollowsTheAnchorOnlyAfterItHasFlownThere)
{
    Open<UIFollowingPin>();
    EXPECT_THAT(Map->Calls, ElementsAre("fly to 10, 20 in 0.3"));
    MoveMap();
    EXPECT_THAT(Map->Calls, ElementsAre("fly to 10, 20 in 0.3"));

    // Neither a move before the arrival nor an arrival without a move starts the following; it
    // takes an arrival and then a move.
    Map->Arrive();
    Step();
    EXPECT_THAT(Map->Calls, ElementsAre("fly to 10, 20 in 0.3"));
    MoveMap();
    EXPECT_THAT(Map->Calls, ElementsAre("fly to 10, 20 in 0.3", "follow 10, 20 in 0.5"));
}

TEST_F(UIPopMovingWndTest, WithoutAnAnchorNothingMoves)
{
    const Ptr<UIPin> pin = Open<UIPin>();
    // The pin has been given neither a UIPosition nor a RefPosition, so even a direct call of
    // UpdatePopPos leaves the panel alone, and the map is asked for nothing although the pin is
    // set to follow.
    pin->IsFollowTarget = true;
    const Vector2 unplaced = PanelAt(pin);
    MoveMap();
    pin->UpdatePopPos();
    EXPECT_EQ(PanelAt(pin), unplaced);
    EXPECT_THAT(Map->Calls, IsEmpty());
}

} // namespace
} // namespace QEL::UI
