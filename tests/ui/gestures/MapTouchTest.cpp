#include "support/engine/Finger.h"
#include "support/ui/WindowTest.h"
#include "ui/gestures/GestureManager.h"
#include "ui/touch/RawMapMgr.h"
#include "ui/touch/TouchHistory.h"
#include "ui/touch/TouchManager.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

TEST(TouchHistoryTest, SmallStepsAreSwallowedAndTheStartWaitsForARealPoint)
{
    TouchHistory history(2);
    history.AddPoint({0, 0});
    EXPECT_EQ(history.startPosition(), Vector2::Zero);
    EXPECT_TRUE(history.AddPoint({100, 100}));
    EXPECT_EQ(history.startPosition(), Vector2(100, 100));

    EXPECT_FALSE(history.AddPoint({101, 100}));
    EXPECT_FALSE(history.AddPoint({102, 100}));
    EXPECT_EQ(history.current(), Vector2(102, 100));
    EXPECT_EQ(history.previous(), Vector2(102, 100));
    EXPECT_FALSE(history.isMoved());

    EXPECT_TRUE(history.AddPoint({107, 100}));
    EXPECT_EQ(history.previous(), Vector2(102, 100));
    EXPECT_TRUE(history.isMoved());
    EXPECT_EQ(history.GetDelta({0, 3}), Vector2::Zero);
    EXPECT_EQ(history.GetDelta({2, 0}), Vector2(5, 0));
    EXPECT_EQ(history.GetDelta({}), Vector2(5, 0));
}

class UIBlocker final : public UIWnd
{
public:
    UIBlocker()
    {
        assetPath = "Blocker";
        SyncLoad = true;
    }
};

/// The map's share of the touches, as its frame drives them to the gestures.
class MapTouchTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        StartUi("template Blocker: {use: Modal, mask_closes: false, /Panel: {use: Button, text: Stop}}");
        RawMapMgr::Init();
        TouchManager::RegisterTouch();
        m_Tap = GestureManager::RegisterGestureListener(GestureType::kOneFingerTap, [this](const Gesture& tap) {
            if (tap.state == GestureState::Starting) {
                ++Taps;
            }
        });
    }

    void TearDown() override
    {
        GestureManager::UnregisterGestureListener(GestureType::kOneFingerTap, m_Tap);
        TouchManager::UnRegisterTouch();
        WindowTest::TearDown();
    }

    void MapFrame()
    {
        Step();
        RawMapMgr::Update();
    }

    const Vector2 Corner{60, 200};
    test::Finger Thumb{[this] { MapFrame(); }};
    int Taps = 0;

private:
    CallbackId m_Tap{};
};

TEST_F(MapTouchTest, TheMapHearsTapsThatNoWindowKeeps)
{
    Thumb.Tap(Corner);
    MapFrame();
    EXPECT_EQ(Taps, 1);
    ASSERT_EQ(TouchManager::touchCount(), 1);
    EXPECT_EQ(TouchManager::GetTouch(0)->state(), MapTouchState::Release);

    const Ptr<UIBlocker> blocker = Open<UIBlocker>();
    Thumb.Tap(Corner);
    const Vector2 button = test::ScreenCentreOf(blocker->GetChild("Panel"));
    ASSERT_GT(Vector2::Distance(button, Corner), 100);
    Thumb.Tap(button);
    MapFrame();
    EXPECT_EQ(Taps, 1);
    EXPECT_TRUE(blocker->IsLogicShown());

    WndMgr::Pop();
    StepFrames(2);
    Thumb.Swipe(Corner, Corner + Vector2(0, 200));
    Thumb.Tap(Corner);
    MapFrame();
    EXPECT_EQ(Taps, 2);
}

} // namespace
} // namespace QEL::UI
