#include "support/water/WaterScene.h"

#include "base/text/Strings.h"
#include "engine/RegisterTypes.h"
#include "engine/scene/Node.h"
#include "water/RegisterTypes.h"
#include "waterbaker/WaterBakeStep.h"

#include <stdexcept>

namespace test {

WaterScene::WaterScene(const std::string& water, const std::string& extra, bool bakeSea)
{
    engine::RegisterTypes();
    HVN::RegisterTypes();
    const std::string yaml = R"(
template Harbour:
  /Camera: {pos: [0, 6, -20], rot: [14, 0, 0], Camera: {FieldOfView: 50, NearClipPlane: 0.3, FarClipPlane: 600, BackgroundColor: $backdrop}}
  /Sun: {use: Daylight, rot: [40, 200, 0]}
  /Deck: {shapes: {box: [6, 0.5, 3], pos: [0, -0.25, -8], color: "#8a6a48"}}
  /Water:
    use: Water
    WaterSystem: )" + (water.empty() ? std::string("{UseWeatherControl: false}") : water) +
                             "\n" + extra;
    m_Content.emplace();
    m_Content->CopyRealFolder("engine");
    m_Content->CopyRealFolder("water");
    if (!bakeSea) {
        m_Content->Write("water/city.waterbake.yaml", "");
    }
    m_Content->Write("test/test.yaml", yaml);
    baker::Baker baker(m_Content->Options());
    baker.AddStep(std::make_unique<waterbaker::WaterBakeStep>());
    if (const std::vector<std::string> errors = baker.Run().Errors; !errors.empty()) {
        throw std::runtime_error(base::Join("\n", errors));
    }
    m_Content->OpenAllBundles();
    const engine::Ref<engine::Node> harbour = BakedContent::Instantiate("Harbour");
    Camera = harbour->Find("Camera");
    Water = harbour->Find("Water")->GetComponent<HVN::WaterSystem>();
}

WaterScene::~WaterScene() = default;

} // namespace test
