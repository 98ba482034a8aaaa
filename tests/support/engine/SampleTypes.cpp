/*
 * Describes the sample types to the engine's reflection: their fields by name, their base types, a
 * check and a method. Members left out here, such as those Ship marks as not registered, are not
 * described to it.
 */
#include "support/engine/SampleTypes.h"

#include "engine/reflect/Reflect.h"

namespace test::sample {

void RegisterTypes()
{
    using namespace engine;
    // The check answers with a text: an Amount of -1 gives the message, while 0 and above give an
    // empty one.
    Reflect<Cargo>("Cargo")
        .Field("Goods", &Cargo::Goods)
        .Field("Amount", &Cargo::Amount)
        .Field("Hold", &Cargo::Hold)
        .Check([](const Cargo& cargo) { return cargo.Amount < 0 ? "the amount is negative" : ""; });
    Reflect<Order>("Order").Field("Then", &Order::Then);
    Reflect<Sail, Order>("Sail").Field("Knots", &Sail::Knots);
    Reflect<Chart, Asset>("Chart")
        .Field("Depth", &Chart::Depth)
        .Field("Water", &Chart::Water)
        .Field("Ink", &Chart::Ink)
        .Field("Swell", &Chart::Swell)
        .Field("Buoys", &Chart::Buoys)
        .Field("Year", &Chart::Year)
        .Field("Loads", &Chart::Loads)
        .Field("Notes", &Chart::Notes)
        .Field("Next", &Chart::Next)
        .Field("Plan", &Chart::Plan)
        .Field("Marker", &Chart::Marker);
    Reflect<Hull, Component>("Hull").Field("Length", &Hull::Length);
    // The Hull requirement is part of the registration; the class itself holds no Hull.
    Reflect<Ship, Component>("Ship")
        .Requires<Hull>()
        .Field("Title", &Ship::Title)
        .Field("Mast", &Ship::Mast)
        .Field("Escort", &Ship::Escort)
        .Field("Cargos", &Ship::Cargos)
        .Field("Map", &Ship::Map)
        .Field("Plan", &Ship::Plan)
        .Method("Load", &Ship::Load);
}

} // namespace test::sample
