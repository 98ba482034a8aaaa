/*
 * Builds a formation from the node tree: each child is a slot and each grandchild a unit, in child
 * order; deeper nodes are not read. Unit positions are relative to their slot, slot positions to
 * this node.
 */
#include "map/effects/FormationBuilder.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

void FormationBuilder::RegisterType()
{
    Reflect<FormationBuilder, Component>("FormationBuilder");
}

Ptr<Formation> FormationBuilder::GenerateFormation() const
{
    const Ptr<Formation> formation = New<Formation>();
    formation->Name = GetNode()->Name;
    for (const Ptr<Node>& slot : GetNode()->Children()) {
        SlotFormation& placed = formation->slots.emplace_back();
        placed.name = slot->Name;
        placed.position = slot->LocalPosition();
        for (const Ptr<Node>& unit : slot->Children()) {
            placed.unitPositions.push_back(unit->LocalPosition());
        }
    }
    return formation;
}

} // namespace QEL::Map
