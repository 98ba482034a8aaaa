/*
 * Checks in real pixels that objects touching the water stamp foam into the mask, that the drawn
 * water shows it, and that disabling an object takes its foam away. Touch creates an object, Draw
 * updates mask and picture, FoamAt samples the mask at a world point, and Changed compares two
 * saved pictures. The mask has to be read after a Draw, since a change to an object shows up there
 * only then.
 */
#include "engine/host/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/engine/PixelTest.h"
#include "support/water/WaterScene.h"
#include "water/effects/WaterSystemInteractObj.h"

#include <cmath>

namespace HVN {
namespace {

/// A calm harbour whose water keeps a foam mask of 120 m around its middle.
class FoamMaskPixelsTest : public test::WaterScene
{
public:
    FoamMaskPixelsTest() : WaterScene("{UseWeatherControl: false, UseFoamMask: true, WindSpeed: 1}") {}

    /// An object that touches the water at a world point, `width` metres across.
    static base::Ref<WaterSystemInteractObj> Touch(WaterSystemInteractObj::AreaType type, float x, float z, float width)
    {
        const auto node = engine::Node::Create("Raft");
        // The node stays inactive until type, width and position are set, so the component never
        // goes live with half of its values.
        node->SetActive(false);
        const auto touch = node->AddComponent<WaterSystemInteractObj>();
        touch->Type = type;
        touch->Width = width;
        // The mask's corner lies half its size from the water's middle, which stands at the origin.
        touch->InteractPosition = {x + 60, z + 60};
        node->SetActive(true);
        return touch;
    }

    /// The mask's foam at a world point.
    int FoamAt(const engine::Texture2D& mask, float x, float z) const
    {
        // Maps -60 to 60 m onto the mask's pixels and reads the red channel. In a mask of 256, the
        // point (0, 4) gives column 0.5 * 256 = 128 and row floor(0.5333 * 256) = 136. A
        // coordinate of 60 would give pixel 256, one past the end.
        const int size = mask.Width();
        return mask
            .GetPixel(static_cast<int>(std::floor((x / 120 + 0.5f) * static_cast<float>(size))),
                      static_cast<int>(std::floor((z / 120 + 0.5f) * static_cast<float>(size))))
            .r;
    }

    static int Changed(const engine::Texture2D& a, const engine::Texture2D& b)
    {
        int changed = 0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const auto p = a.GetPixel(x, y);
                const auto q = b.GetPixel(x, y);
                // The differences of red, green and blue are summed and alpha is ignored. A pixel
                // off by 4 in each channel sums to 12 and does not count; 13 does. The loops use
                // the size of the first picture, so the second must not be smaller.
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 12 ? 1 : 0;
            }
        }
        return changed;
    }
};

TEST_F(FoamMaskPixelsTest, ObjectsStampFoamOntoTheWaterWhileTheyAreThereAndTakeItAwayAgain)
{
    using Area = WaterSystemInteractObj::AreaType;
    engine::Screen::SetSize(480, 320);
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    const auto before = Pictures.Save("foam-mask-before");
    ASSERT_TRUE(Water->FoamCompositionMask());
    EXPECT_EQ(FoamAt(*test::PixelsOf(*Water->FoamCompositionMask()), 0, 4), 0) << "no designer's foam: a clear start";

    // The raft covers x from -4 to 4 and z from 0 to 8, so (3.7, 7.7) lies just inside its corner
    // and (5, 4) outside. The buoy has a radius of 3 around (-7, 10).
    const auto raft = Touch(Area::Cube, 0, 4, 8);
    const auto buoy = Touch(Area::Sphere, -7, 10, 6);
    Draw();
    const auto stamped = Pictures.Save("foam-mask-stamped");
    const auto mask = test::PixelsOf(*Water->FoamCompositionMask());
    EXPECT_EQ(mask->Width(), 256);
    EXPECT_GT(FoamAt(*mask, 0, 4), 250) << "the raft's middle";
    EXPECT_GT(FoamAt(*mask, 3.7f, 7.7f), 250) << "a square reaches its corners";
    EXPECT_EQ(FoamAt(*mask, 5, 4), 0) << "and no further";
    EXPECT_GT(FoamAt(*mask, -7, 10), 250) << "the buoy's middle";
    // The point is 2.7 m off on both axes, inside a square of half width 3, but its distance of
    // about 3.8 m lies outside the circle.
    EXPECT_EQ(FoamAt(*mask, -7 + 2.7f, 10 + 2.7f), 0) << "a round patch leaves the square's corners out";
    EXPECT_GT(Changed(*before, *stamped), 1500) << "the water shows the foam";

    // The objects go one at a time, which shows that removing one patch leaves the other in place.
    raft->SetEnabled(false);
    Draw();
    const auto half = test::PixelsOf(*Water->FoamCompositionMask());
    EXPECT_EQ(FoamAt(*half, 0, 4), 0) << "the raft's foam is gone";
    EXPECT_GT(FoamAt(*half, -7, 10), 250) << "the buoy's stays";
    buoy->SetEnabled(false);
    Draw();
    const auto after = Pictures.Save("foam-mask-erased");
    EXPECT_EQ(FoamAt(*test::PixelsOf(*Water->FoamCompositionMask()), -7, 10), 0);
    EXPECT_LT(Changed(*before, *after), 50) << "the water is as it was";
}

} // namespace
} // namespace HVN
