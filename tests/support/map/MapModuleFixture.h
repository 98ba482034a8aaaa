#pragma once

#include "base/math/Vector3.h"
#include "base/object/Ref.h"

namespace engine {
class Node;
} // namespace engine

namespace test {

/// "MapRoot" with the camera container "MapCamera" at the pose and "MainCamera" in it; the map camera starts on it
/// and reads its settings. Gives the root.
base::Ref<engine::Node> StartMapCamera(base::Vector3 position = {}, base::Vector3 eulerAngles = {});

/// Every look at the map's budgets' clock costs a millisecond from now on, whatever the real time, until the test ends.
void StepTheBudgetsClock();

/// Leaves the map module as a test found it: no map, no camera, the default settings and no resource service.
void ResetMapModule();

} // namespace test
