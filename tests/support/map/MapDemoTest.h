#pragma once

#include "base/object/Object.h"
#include "engine/scene/Node.h"
#include "map/frontend/MapDemoHost.h"
#include "support/core/CoreTest.h"

#include <string>

namespace test {

/// The sample world behind the game's resources, the map root template with its camera ("MapCamera" pitched at 45
/// degrees over "MainCamera") and its layer root ("MapLayer" with "LayerLOD"), and the map module configured from the
/// sample world's configuration, ready for the demo host. Every layer kind that is registered shows in it.
class MapDemoTest : public CoreTest
{
public:
    MapDemoTest();

    /// The demo host over the sample world, looking at (x, z) from the root template's camera height; fails the test
    /// when the map does not load.
    base::Ref<QEL::Map::MapDemoHost> StartDemo(float x = 900, float z = 900);

    base::Ptr<engine::Node> RootTemplate = base::New<engine::Node>("MapRootTemplate");
    /// The camera root's height in the template.
    static constexpr float kCameraHeight = 200;

protected:
    void TearDown() override;
};

} // namespace test
