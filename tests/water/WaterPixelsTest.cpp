#include "engine/host/Screen.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Node.h"
#include "support/water/WaterScene.h"

namespace HVN {
namespace {

class WaterPixelsTest : public test::WaterScene
{};

TEST_F(WaterPixelsTest, TheSeaMovesWithTheWind)
{
    engine::Screen::SetSize(480, 300);
    for (int frame = 0; frame < 10; ++frame) {
        Draw();
    }
    const auto first = Pictures.Save("sea-live-1");
    for (int frame = 0; frame < 20; ++frame) {
        Draw();
    }
    const auto second = Pictures.Save("sea-live-2");
    int changed = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 480; ++x) {
            const auto a = first->GetPixel(x, y);
            const auto b = second->GetPixel(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 2000);
    EXPECT_GT(engine::ComputeShader::DispatchCount(), 0);

    // As the city's camera sees it.
    Camera->SetPosition({-24, 29, -24});
    Camera->SetEulerAngles({49, 45, 0});
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
    }
    Pictures.Save("sea-from-the-city-camera");
}

} // namespace
} // namespace HVN
