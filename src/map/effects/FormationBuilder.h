#pragma once

#include "base/math/Vector3.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <string>
#include <vector>

namespace QEL::Map {

/// A named place of a formation and the places of its units, relative to it.
struct SlotFormation
{
    std::string name;
    Vector3 position;
    std::vector<Vector3> unitPositions;
};

/// Where the slots of a formation stand.
class Formation final : public Asset
{
public:
    std::vector<SlotFormation> slots;
};

/// Turns placed objects into a formation: each child of its node is a slot, and the children of a slot its units.
class FormationBuilder : public Component
{
public:
    static void RegisterType();

    /// Named after the node, with the slots and units in child order at their local positions.
    Ptr<Formation> GenerateFormation() const;
};

} // namespace QEL::Map
