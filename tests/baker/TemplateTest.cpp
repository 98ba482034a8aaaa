/*
 * Bakes templates from YAML and inspects live instances of them: references between nodes, pieces
 * with parameters and overrides, and rectangle layout. Most expectations rest on how a short form
 * in the YAML expands, so each snippet has to be read together with the checks below it. Nodes are
 * looked up by their path under the instance, which also proves where the baker placed them.
 */
#include "engine/assets/Template.h"
#include "BakerTest.h"
#include "engine/scene/Layers.h"
#include "engine/ui/rect/RectTransform.h"

namespace baker {
namespace {

using namespace test::sample;
using test::BakedContent;
using testing::ElementsAre;

using Templates = test::BakerTest;

std::vector<std::string> ChildNames(const Ref<Node>& node)
{
    std::vector<std::string> names;
    for (const Ptr<Node>& child : node->Children()) {
        names.push_back(child->Name);
    }
    return names;
}

TEST_F(Templates, LoadFromTheirBundleAndCloneWithReferencesRemapped)
{
    const BakedContent content(R"(
folder: Assets/Sea
Chart Reef: {Depth: 3}
template Fleet:
  layer: Water
  /Flagship:
    pos: [1, 2, 3]
    Ship: {Title: Gull, Mast: Mast, Escort: Tender, Map: reef, Cargos: [{Goods: rope, Hold: ..}]}
    Hull: 12
    /Deck/Mast: {active: false, tag: Tall, rot: 90}
  /Tender: {Ship: {Mast: Mast}, /Mast: }
)");
    // The bundle opened last is the one this content has just made. The odd letter case of the
    // path shows that lookup ignores case.
    const Ptr<Template> fleet = Bundle::AllOpen().back()->Load<Template>("assets/sea/FLEET.prefab");
    EXPECT_EQ(fleet->Root()->GetComponentInChildren<Ship>()->MastAtWake, "") << "a template never wakes";

    const Ref<Node> first = Instantiate(fleet);
    // Checking the second clone tells a remapped reference from one that still points into the
    // template or the first clone.
    const Ref<Node> second = Instantiate(fleet);
    const Ref<Ship> ship = second->Find("Flagship")->GetComponent<Ship>();
    EXPECT_EQ(ship->Title, "Gull");
    EXPECT_EQ(ship->Mast, second->Find("Flagship/Deck/Mast"));
    EXPECT_EQ(ship->Escort->Mast, second->Find("Tender/Mast")) << "the nearest node of a name wins";
    // The path ".." leads from Flagship to its parent, the root of this clone.
    EXPECT_EQ(ship->Cargos.at(0).Hold, second);
    // Assets outside the template are shared between clones, not copied.
    EXPECT_EQ(ship->Map, first->GetComponentInChildren<Ship>()->Map);
    EXPECT_EQ(ship->Map->Depth, 3);
    EXPECT_EQ(ship->GetNode()->GetComponents<Hull>().size(), 1U);
    EXPECT_EQ(ship->GetNode()->GetComponent<Hull>()->Length, 12);
    // Mast sets no position itself, so it stands where Flagship does; the layer likewise comes
    // down from the root.
    EXPECT_EQ(ship->Mast->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(ship->Mast->Forward(), Vector3::Right);
    EXPECT_EQ(ship->Mast->Layer(), Layers::kWater);
    EXPECT_EQ(ship->Mast->Tag, "Tall");
    EXPECT_FALSE(ship->Mast->ActiveSelf());
}

TEST_F(Templates, PiecesTakeParametersAndOverridesAtAnyDepth)
{
    const BakedContent content(R"(
constants: {long: 30, default: $long}
template Port:
  use: Harbour
  name: Bay
  /Pilot: {length: 5, Ship: {Cargos: tar}, remove: /Flag}
  /Boat${n}: {each: {n: [1, 2]}, use: Boat, title: "No. ${n} $$", flag: false}
  /Quay/Crane: {tag: Old}
piece Harbour:
  params: {name: ~}
  slot: Quay
  /Pilot: {use: Boat, title: "${name} pilot"}
  /Quay: {/Crane: {active: false}}
piece Boat:
  params: {title: "", length: $default, flag: true}
  Ship: $title
  Hull: {Length: $length}
  /Flag: {if: $flag}
template SmallPort: {use: Port, /Boat1: {title: Skiff}}
)");
    const Ref<Node> port = content.Instantiate("Port");
    // Harbour names Quay as its slot, so the boats that Port adds land there and not beside Pilot.
    EXPECT_THAT(ChildNames(port), ElementsAre("Pilot", "Quay"));
    EXPECT_THAT(ChildNames(port->Find("Quay")), testing::UnorderedElementsAre("Crane", "Boat1", "Boat2"));

    const Ref<Node> pilot = port->Find("Pilot");
    EXPECT_EQ(pilot->GetComponent<Ship>()->Title, "Bay pilot");
    // Port's override of Ship sets the cargo and leaves the title from Harbour in place.
    EXPECT_EQ(pilot->GetComponent<Ship>()->Cargos.at(0).Goods, "tar");
    EXPECT_EQ(pilot->GetComponent<Hull>()->Length, 5);
    // Port removes the Flag that Boat would give the pilot, since flag is true by default.
    EXPECT_EQ(pilot->ChildCount(), 0);

    const Ref<Node> boat = port->Find("Quay/Boat2");
    // "$$" stands for a plain dollar sign, while ${n} takes the value of the current round of
    // each.
    EXPECT_EQ(boat->GetComponent<Ship>()->Title, "No. 2 $");
    // No length is given here, so it resolves through $default and $long to 30.
    EXPECT_EQ(boat->GetComponent<Hull>()->Length, 30);
    EXPECT_EQ(boat->ChildCount(), 0);
    EXPECT_EQ(port->Find("Quay/Crane")->Tag, "Old");
    EXPECT_FALSE(port->Find("Quay/Crane")->ActiveSelf());

    // SmallPort addresses Boat1 directly under Port, although the slot has moved it below Quay.
    EXPECT_EQ(content.Instantiate("SmallPort")->Find("Quay/Boat1")->GetComponent<Ship>()->Title, "Skiff");
}

TEST_F(Templates, RectangleShorthandsPlaceTheNode)
{
    const BakedContent content(R"(
template Panel:
  size: [400, 200]
  pivot: bottom-left
  /Fill:
  /Inset: {margin: [10, 20, 30, 40]}
  /Centred: {size: [100, 50], pos: [10, 0]}
  /Corner: {anchor: top-right, size: 40, pos: [-5, -5]}
  /Strip: {anchor: fill-top, size: 60, margin: [20, 8]}
  /Half: {anchor: [0, 0, 0.5, 1], pivot: [1, 1], margin: 10}
)");
    // Measured from the lower left corner of the 400 by 200 panel. Margins run left, top, right,
    // bottom, so Inset is 400 - 10 - 30 = 360 wide and starts 40 up. Strip hangs 8 below the top
    // edge: 200 - 8 - 60 = 132.
    const std::vector<std::pair<std::string, Rect>> expected = {
        {"Fill", {0, 0, 400, 200}},     {"Inset", {10, 40, 360, 140}}, {"Centred", {160, 75, 100, 50}},
        {"Corner", {355, 155, 40, 40}}, {"Strip", {20, 132, 360, 60}}, {"Half", {10, 10, 180, 180}},
    };
    const Ref<Node> panel = content.Instantiate("Panel");
    for (const auto& [name, area] : expected) {
        const Ref<Node> child = panel->Find(name);
        const Rect local = child->GetComponent<RectTransform>()->LocalRect();
        // LocalRect is relative to the child's own pivot, so adding the position gives panel
        // coordinates. This works because the panel's pivot is its lower left corner.
        EXPECT_EQ(local.Min() + child->LocalPosition().XY(), area.Min()) << name;
        EXPECT_EQ(local.Size(), area.Size()) << name;
    }
}

} // namespace
} // namespace baker
