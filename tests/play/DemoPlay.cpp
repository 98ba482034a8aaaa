#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "support/engine/Finger.h"
#include "support/play/PlayTest.h"

#include <stdexcept>

namespace test {
namespace {

using base::Vector2;

/// The engine's sample scene, "Demo": a market window over a corner of a raft town, played with the mouse alone.
class DemoPlay : public PlayTest
{
protected:
    void SetUp() override
    {
        Open("Demo");
        PlayFor(1);
        Window = engine::SceneManager::FindActive("UIDemo");
        ASSERT_TRUE(Window);
    }

    base::Ref<engine::Node> At(const std::string& path) const
    {
        const base::Ref<engine::Node> node = Window->Find("windowRoot/Body/contentBg/" + path);
        if (!node) {
            throw std::runtime_error("the market window has no " + path);
        }
        return node;
    }

    template <class T>
    base::Ref<T> Get(const std::string& path) const
    {
        return At(path)->GetComponent<T>();
    }

    /// Whether a click on the point would reach the node, and not what covers or clips it.
    static bool Reaches(Vector2 point, const base::Ref<engine::Node>& node)
    {
        engine::Canvas::ForceUpdateAll();
        const base::Ref<engine::Node> hit = WindowDriver::HitAt(point);
        return hit && (hit == node || hit->IsChildOf(node));
    }
    static bool CanReach(const base::Ref<engine::Node>& node) { return Reaches(ScreenCentreOf(node), node); }

    void Click(const std::string& path)
    {
        const base::Ref<engine::Node> node = At(path);
        ASSERT_TRUE(CanReach(node)) << path << " is out of reach";
        Pointer.Click(node);
    }

    base::Ref<engine::Node> Window;
};

TEST_F(DemoPlay, TheMouseScrollsTheClippedListDragsTheSliderAndTypesANote)
{
    Screenshot("demo-window");

    // The list clips its last rows; a drag up brings them in.
    const base::Ref<engine::ScrollRect> goods = Get<engine::ScrollRect>("Goods");
    EXPECT_FLOAT_EQ(goods->NormalizedPosition(1), 1);
    EXPECT_FALSE(CanReach(At("Goods/Viewport/Content/Lantern/Take")));
    const Vector2 list = ScreenCentreOf(At("Goods"));
    Pointer.Drag(list - Vector2(0, 80), list + Vector2(0, 120), 10);
    PlayFor(1.5);
    EXPECT_LT(goods->NormalizedPosition(1), 0.5f);
    Click("Goods/Viewport/Content/Lantern/Take");
    EXPECT_TRUE(Get<engine::Toggle>("Goods/Viewport/Content/Lantern/Take")->IsOn());
    EXPECT_FALSE(CanReach(At("Goods/Viewport/Content/Fish/Take")));

    // The slider's knob follows the pointer to either end, and no further.
    const base::Ref<engine::Slider> tip = Get<engine::Slider>("Tip/Slider");
    const base::Ref<engine::Node> knob = At("Tip/Slider/Slide/Handle");
    ASSERT_TRUE(Reaches(ScreenCentreOf(knob), At("Tip/Slider")));
    const Vector2 start = ScreenCentreOf(knob);
    const float width = engine::RectTransform::Of(*At("Tip/Slider"))->Size().x;
    Pointer.Drag(start, start - Vector2(width, 0), 10);
    EXPECT_FLOAT_EQ(tip->Value(), tip->MinValue());
    Pointer.Drag(ScreenCentreOf(knob), ScreenCentreOf(knob) + Vector2(width * 0.25f, 0), 10);
    const float dragged = tip->Value();
    EXPECT_GT(dragged, 0.1f);
    EXPECT_LT(dragged, 0.9f);

    // A click gives the note the keyboard; the clear button empties it.
    const base::Ref<engine::InputField> note = Get<engine::InputField>("Order/Note");
    Click("Order/Note");
    Pointer.Type("Two barrels, 两桶淡水");
    EXPECT_EQ(note->GetText(), "Two barrels, 两桶淡水");
    PlayFor(0.5);
    Screenshot("demo-window-used");
    Click("Order/Clear");
    EXPECT_EQ(note->GetText(), "");
}

} // namespace
} // namespace test
