#include "actors/animation/ClockAnimatorSlots.h"
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/CustomAnimationStateMachine.h"
#include "actors/animation/CustomAnimatorBase.h"
#include "engine/host/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/actors/BakedFigures.h"
#include "support/engine/PixelTest.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptCore {
namespace {

constexpr const char* kStage = R"(
template Stage:
  /Camera: {pos: [4.33, 0.8, 2.5], rot: [0, -120, 0], Camera: {Orthographic: true, OrthographicSize: 1}}
)";

/// A worker's figure with what it showed and heard, frame by frame.
struct Figure
{
    Ref<AnimatorWrapper> wrapper;
    Ref<engine::Node> hand;
    std::vector<std::string> heard;
};

class ClockAnimatorSlotsTest : public test::PixelTest
{
protected:
    ClockAnimatorSlotsTest() : m_Figures(kStage)
    {
        engine::Screen::SetSize(64, 64);
        test::BakedContent::Instantiate("Stage");
    }

    /// Its events are heard, and `OnEvent` runs after each, inside the update pass.
    Figure& Spawn(const std::string& name)
    {
        Figure& figure = Figures[name];
        const Ref<engine::Node> node = test::BakedContent::Instantiate("Worker");
        figure.wrapper = node->GetComponent<AnimatorWrapper>();
        figure.hand = node->Find("Hand");
        figure.wrapper->RegisterAnimationEventCallback(
            nullptr,
            [this, name](const std::string& event, int) {
                Figures[name].heard.push_back(event + " at " + std::to_string(m_Frame));
                if (OnEvent) {
                    OnEvent(name);
                }
            },
            nullptr);
        return figure;
    }

    /// What the figure shows now: its state, the share of it, its hand, and the window its renderer holds.
    static std::string Shown(const Figure& figure)
    {
        const AnimatorBase& animator = figure.wrapper->Implementation();
        const Vector3 hand = figure.hand->LocalPosition();
        const Vector4 window =
            figure.wrapper->GetNode()->GetComponentInChildren<engine::MeshRenderer>()->GetPropertyBlock().GetVector(
                "_AnimationData");
        return animator.GetCurrentStateName() + " " + std::to_string(animator.GetCurrentNormalizedTime()) + " hand " +
               std::to_string(hand.x) + "," + std::to_string(hand.y) + "," + std::to_string(hand.z) + " window " +
               std::to_string(window.x) + "," + std::to_string(window.y);
    }

    /// Stable: figures are never erased.
    std::map<std::string, Figure> Figures;
    std::function<void(const std::string&)> OnEvent;
    int m_Frame = 0;

private:
    test::BakedFigures m_Figures;
};

TEST_F(ClockAnimatorSlotsTest, AWorkerSteppedByItsSlotPlaysAsOneSteppedWholeInEveryFrame)
{
    // Each pair plays the same script: the first of it is stepped by its slot, the second is held to whole steps by
    // asking for its machine every frame. They are made, paused, hidden and destroyed at the same frames.
    std::map<std::string, Figure>& figures = Figures;
    Spawn("slot");
    Spawn("slot whole");
    // Out of view, whose hands do not move: only its events and laps call for whole steps.
    for (const char* name : {"hidden", "hidden whole"}) {
        Spawn(name).wrapper->GetNode()->SetLocalPosition(Vector3(100, 0, 0));
    }
    Draw(); // The hands move only while the figures are in view.

    // The hidden pair plays what the first pair plays.
    const auto both = [&](const std::string& pair, const std::function<void(Figure&)>& action) {
        for (const std::string& name :
             pair == "slot" ? std::vector<std::string>{"slot", "hidden"} : std::vector<std::string>{pair}) {
            for (const char* side : {"", " whole"}) {
                const auto found = figures.find(name + side);
                if (found != figures.end()) {
                    action(found->second);
                }
            }
        }
    };
    const auto play = [](const char* state) {
        return [state](Figure& figure) { figure.wrapper->CrossFade(NameHash(state), 0); };
    };
    const std::uint64_t aloneBefore = ClockAnimatorSlots::I().StepsAlone();
    std::map<int, std::function<void()>> script{
        {0, [&] { both("slot", play("walk")); }},
        {40, [&] { both("slot", play("get")); }}, // a clip that ends and goes on to another by itself
        {100, [&] { both("slot", [](Figure& figure) { figure.wrapper->SetSpeed(0); }); }},
        {130, [&] { both("slot", [](Figure& figure) { figure.wrapper->SetSpeed(1); }); }},
        {150,
         [&] {
             Spawn("late");
             Spawn("late whole");
             both("late", play("run"));
         }},
        {200, [&] { both("slot", [](Figure& figure) { figure.wrapper->GetNode()->SetActive(false); }); }},
        {230,
         [&] {
             both("slot", [](Figure& figure) { figure.wrapper->GetNode()->SetActive(true); });
             both("slot", play("knock"));
         }},
        // At their next event each of the late pair goes, inside the update pass, and the reused pair is made there,
        // in the late pair's slots.
        {280,
         [&] {
             OnEvent = [&](const std::string& name) {
                 if (name.starts_with("late")) {
                     engine::Destroy(figures.at(name).wrapper->GetNode());
                 }
                 if (name == "late whole") {
                     Spawn("reused");
                     Spawn("reused whole");
                     both("reused", play("swim"));
                     OnEvent = nullptr;
                 }
             };
         }},
        {340, [&] { both("slot", play("walk")); }},
    };
    for (m_Frame = 0; m_Frame < 420; ++m_Frame) {
        if (const auto action = script.find(m_Frame); action != script.end()) {
            action->second();
        }
        for (auto& [name, figure] : figures) {
            if (name.ends_with(" whole") && figure.wrapper) {
                ASSERT_NE(dynamic_cast<CustomAnimatorBase&>(figure.wrapper->Implementation()).StateMachine(), nullptr);
            }
        }
        Step(1.0f / 60);
        for (const char* pair : {"slot", "hidden", "late", "reused"}) {
            const auto slot = figures.find(pair);
            if (slot == figures.end() || !slot->second.wrapper ||
                !slot->second.wrapper->GetNode()->ActiveInHierarchy()) {
                continue;
            }
            const Figure& whole = figures.at(std::string(pair) + " whole");
            ASSERT_EQ(Shown(slot->second), Shown(whole)) << pair << " at frame " << m_Frame;
            ASSERT_EQ(slot->second.heard, whole.heard) << pair << " at frame " << m_Frame;
        }
    }
    EXPECT_GT(figures["slot"].heard.size(), 8U) << "the script played events";
    EXPECT_EQ(figures["hidden"].heard.size(), figures["slot"].heard.size());
    EXPECT_FALSE(figures["late"].wrapper) << "the late pair went";
    EXPECT_GE(figures["reused"].heard.size(), 2U) << "the reused pair played";
    EXPECT_GT(ClockAnimatorSlots::I().StepsAlone() - aloneBefore, 300U) << "the slots stepped many frames alone";
}

} // namespace
} // namespace Q7::ScriptCore
