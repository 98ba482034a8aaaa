/*
 * Starts the offscreen graphics driver on another thread, then draws a frame with one camera on
 * the test's thread and reads it back to check the background colour.
 */
#include "engine/host/OffscreenHost.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"
#include "support/engine/PixelTest.h"

#include <future>

namespace engine {
namespace {

using HostTest = test::EngineTest;

TEST_F(HostTest, ADriverStartedOnAnotherThreadDrawsOnThisOne)
{
    // Sets the size of the frame, so that pixel 5, 5 read below lies well inside it.
    Screen::SetSize(10, 10);
    std::future<OffscreenHost::Driver> driver = OffscreenHost::StartDriver();
    // Scenes are made while the driver starts: nothing is drawn before the host is there.
    Node::Create("Camera")->AddComponent<Camera>()->BackgroundColor = Color::Red;

    // Takes over the future, so the host must exist before the first DrawFrame and stay until the
    // picture is read.
    const OffscreenHost host(std::move(driver));
    RenderPipeline::DrawFrame();
    const Ptr<Texture2D> picture = Graphics::CaptureFrame();
    ASSERT_TRUE(picture) << "the frame was read back";
    EXPECT_THAT(picture->GetPixel(5, 5), test::IsColor(Color::Red));
}

} // namespace
} // namespace engine
