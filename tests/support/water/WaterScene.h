#pragma once

#include "base/object/Ref.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"
#include "water/system/WaterSystem.h"

#include <optional>
#include <string>

namespace test {

/// A harbour corner over the sample sea: a camera that looks out over the water, the sun, a deck, and the water
/// object of the content with its own wind, so that the waves run without the weather.
class WaterScene : public PixelTest
{
public:
    /// `water` is YAML for the water object's component, in place of the sample's settings; `extra` is more content.
    /// With `bakeSea` the city's sea is baked as well, its height data and pre-baked frames, which takes a while.
    explicit WaterScene(const std::string& water = "", const std::string& extra = "", bool bakeSea = false);
    ~WaterScene() override;

    base::Ref<HVN::WaterSystem> Water;
    base::Ref<engine::Node> Camera;

private:
    std::optional<BakedContent> m_Content;
};

} // namespace test
