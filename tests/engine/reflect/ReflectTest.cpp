/*
 * Checks that reflected types can be stored, cloned, made by name and instantiated with their
 * nodes. A filled chart serves both storage and cloning: FullChart builds it, and ExpectFull
 * checks what came out at the other end. The later tests work on nodes and components, where the
 * order of adding, remapping and waking matters.
 */
#include "engine/reflect/Reflect.h"

#include "engine/reflect/Clone.h"
#include "engine/reflect/DataCodec.h"
#include "engine/reflect/DataReader.h"
#include "engine/reflect/DataWriter.h"
#include "engine/scene/Instantiate.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleTypes.h"

namespace engine {
namespace {

using namespace test::sample;

class Reflection : public test::EngineTest
{
protected:
    // The sample types have to be registered before a test reads, writes or creates them by name.
    Reflection() { test::sample::RegisterTypes(); }

    // Fills plain values, an enum, a curve, a list, a map with enum keys, free data and an owned
    // object that holds another. What is changed here has to be changed in ExpectFull too.
    static Ptr<Chart> FullChart()
    {
        Ptr<Chart> chart = New<Chart>();
        chart->Depth = -40;
        chart->Water = Tide::High;
        chart->Swell = Curve::Linear(0, 1, 2, 3);
        chart->Buoys = {{1, 2, 3}, {4, 5, 6}};
        chart->Year = 0;
        chart->Loads[Tide::Rising] = {"rope", 7};
        chart->Notes.Set("reef", true);
        chart->Plan = New<Sail>();
        chart->Plan->Then.push_back(New<Sail>());
        chart->Plan->Then[0].As<Sail>()->Knots = 9;
        return chart;
    }

    static void ExpectFull(const Chart& chart)
    {
        EXPECT_EQ(chart.Depth, -40);
        EXPECT_EQ(chart.Water, Tide::High);
        EXPECT_EQ(chart.Swell, Curve::Linear(0, 1, 2, 3));
        EXPECT_EQ(chart.Buoys, (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
        EXPECT_EQ(chart.Year, 0);
        EXPECT_EQ(chart.Loads.at(Tide::Rising).Goods, "rope");
        EXPECT_TRUE(chart.Notes.At("reef").AsBool());
        EXPECT_EQ(chart.Plan->Then.at(0).As<Sail>()->Knots, 9);
    }
};

TEST_F(Reflection, EveryKindOfFieldSurvivesStorage)
{
    Chart chart;
    // The whole way there and back: fields to data, data to bytes, and the same in reverse into a
    // fresh chart.
    DataReader().ReadFields(chart, DecodeData(EncodeData(WriteFields(*FullChart()))));
    ExpectFull(chart);
}

TEST_F(Reflection, ACloneOwnsItsObjectsAndSharesItsAssets)
{
    const Ptr<Chart> original = FullChart();
    original->Next = New<Chart>();
    const Ptr<Chart> copy = Clone(*original);
    ExpectFull(*copy);
    // The inner Sail belongs to the chart and is made anew; Next refers to another chart as an
    // asset, so the copy points to the same one.
    EXPECT_NE(copy->Plan->Then[0], original->Plan->Then[0]);
    EXPECT_EQ(copy->Next, original->Next);
}

TEST_F(Reflection, StoredDataThatDoesNotFitIsRefused)
{
    const Data noFields = Data::Map();
    // Out of range, of the wrong kind, no such enum value, 13 bytes where a vector takes 12, a
    // type that cannot be made, one that is no Order, and a stored object where a node reference
    // belongs.
    const Data::Map misfits = {
        {"Depth", 40000},
        {"Depth", "deep"},
        {"Water", 4},
        {"Buoys", Data::Bytes(13)},
        {"Plan", Data::List{"Order", noFields}},
        {"Plan", Data::List{"Chart", noFields}},
        {"Marker", Data::List{"Node", noFields}},
    };
    // Each misfit is read alone into a fresh chart, so the refusal of one cannot hide that another
    // was accepted.
    for (const auto& misfit : misfits) {
        Chart chart;
        EXPECT_THROW(DataReader().ReadFields(chart, Data::Map{misfit}), DataError) << misfit.first;
    }
}

TEST_F(Reflection, TypesAreMadeAndMethodsCalledByName)
{
    EXPECT_TRUE(TypeRegistry::Create<Order>("Sail"));
    // The base itself cannot be made, and Chart is known but does not derive from it. Both give an
    // empty result and no exception.
    EXPECT_FALSE(TypeRegistry::Create<Order>("Order"));
    EXPECT_FALSE(TypeRegistry::Create<Order>("Chart"));
    // The name is taken by another type, which is an error in the program and so throws.
    EXPECT_THROW(Reflect<Sail>("Chart"), std::logic_error);

    const Ref<Ship> ship = Node::Create("Ship")->AddComponent<Ship>();
    EXPECT_TRUE(TypeRegistry::Call(*ship, "Load", 5));
    EXPECT_FALSE(TypeRegistry::Call(*ship, "Sink", {}));
    EXPECT_EQ(ship->Cargos.at(0).Amount, 5);
}

TEST_F(Reflection, ARequiredComponentIsAddedFirstAndOnce)
{
    const Ref<Node> node = Node::Create("Ship");
    node->AddComponent<Ship>();
    node->AddComponent<Ship>();
    // One Hull and two Ships: the second Ship finds the Hull there. The instance has three as
    // well, so copying does not add the requirement a second time.
    ASSERT_EQ(node->Components().size(), 3U);
    EXPECT_TRUE(node->Components()[0].As<Hull>());
    EXPECT_EQ(Instantiate(node)->Components().size(), 3U);
}

TEST_F(Reflection, AnInstanceRemapsInnerReferencesBeforeItWakesAndTakesNoHandlers)
{
    const Ref<Node> harbour = Node::Create("Harbour");
    const Ref<Ship> outsider = harbour->AddComponent<Ship>();
    const Ref<Ship> original = Node::Create("Ship")->AddComponent<Ship>();
    original->Mast = Node::Create("Mast", original->GetNode());
    original->Mast->SetLocalPosition({0, 2, 0});
    original->Mast->SetActive(false);
    // The reference sits in a struct within a list, so remapping has to reach deeper than the
    // component's own fields.
    original->Cargos.push_back({"sail", 1, original->Mast});
    original->Escort = outsider;
    original->Arrived.Add(original, [] {});
    original->SetEnabled(false);

    const Ref<Ship> copy = Instantiate(original, harbour);
    // The path was noted as the copy woke. It shows that the copy was under its new parent by then
    // and referred to its own mast.
    EXPECT_EQ(copy->MastAtWake, "Harbour/Ship/Mast");
    EXPECT_EQ(copy->Cargos.at(0).Hold, copy->Mast);
    EXPECT_EQ(copy->Mast->LocalPosition(), Vector3(0, 2, 0));
    EXPECT_FALSE(copy->Mast->ActiveSelf());
    // The outsider is not part of what was copied, so the reference to it stays as it was.
    EXPECT_EQ(copy->Escort, outsider);
    EXPECT_TRUE(copy->Arrived.IsEmpty());
    EXPECT_FALSE(copy->Enabled());
}

TEST_F(Reflection, ANodeCanBeCopiedIntoItself)
{
    const Ref<Node> node = Node::Create("Row");
    Instantiate(node, node);
    ASSERT_EQ(node->ChildCount(), 1);
    // The copy has no child, so it was taken of the node as it stood before the copy became its
    // child.
    EXPECT_EQ(node->GetChild(0)->ChildCount(), 0);
}

} // namespace
} // namespace engine
