/*
 * Builds a template from a fixed frame and the caller's YAML, bakes it and keeps the camera and
 * the water for the tests.
 */
#include "support/water/WaterScene.h"

#include "engine/RegisterTypes.h"
#include "engine/scene/Node.h"
#include "support/water/WaterContent.h"
#include "water/RegisterTypes.h"

namespace test {

WaterScene::WaterScene(const std::string& water, const std::string& extra, bool bakeSea)
{
    engine::RegisterTypes();
    HVN::RegisterTypes();
    // `water` continues the WaterSystem line, so it should be an inline mapping. `extra` starts on
    // a new line and brings its own indentation: two spaces make it a child of Harbour.
    const std::string yaml = R"(
template Harbour:
  /Camera: {pos: [0, 6, -20], rot: [14, 0, 0], Camera: {FieldOfView: 50, NearClipPlane: 0.3, FarClipPlane: 600, BackgroundColor: $backdrop}}
  /Sun: {use: Daylight, rot: [40, 200, 0]}
  /Deck: {shapes: {box: [6, 0.5, 3], pos: [0, -0.25, -8], color: "#8a6a48"}}
  /Water:
    use: Water
    WaterSystem: )" + (water.empty() ? std::string("{UseWeatherControl: false}") : water) +
                             "\n" + extra;
    BakeWaterScene(m_Content, yaml, bakeSea);
    const engine::Ref<engine::Node> harbour = BakedContent::Instantiate("Harbour");
    Camera = harbour->Find("Camera");
    Water = harbour->Find("Water")->GetComponent<HVN::WaterSystem>();
}

WaterScene::~WaterScene() = default;

} // namespace test
