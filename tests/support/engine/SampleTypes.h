/*
 * Declares a small family of types for tests of reflection and of what builds on it. Their fields
 * range over numbers, texts, an enum, containers, pointers to objects and references to nodes.
 * Chart and Order can point to further objects of their own kind, and Ship notes what it found
 * when it woke and started.
 */
#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/object/CallbackList.h"
#include "base/text/EnumNames.h"
#include "engine/assets/Asset.h"
#include "engine/reflect/Data.h"
#include "engine/scene/Node.h"

#include <optional>
#include <string>
#include <vector>

/// Registered types that between them have every kind of field.
namespace test::sample {

enum class Tide : std::uint8_t
{
    Low,
    Slack,
    Rising,
    High,
};
// Repeats the values of the enum, so a new one has to be added here too.
ENUM_NAMES(Tide, Low, Slack, Rising, High)

struct Cargo
{
    std::string Goods;
    int Amount = 1;
    engine::Ref<engine::Node> Hold;
};

class Order : public engine::Object
{
public:
    // Makes Order abstract: an object behind a Ptr<Order> is of a derived type such as Sail.
    virtual bool IsMove() const = 0;

    std::vector<engine::Ptr<Order>> Then;
};

class Sail : public Order
{
public:
    bool IsMove() const override { return true; }

    float Knots = 0;
};

class Chart : public engine::Asset
{
public:
    std::int16_t Depth = 0;
    Tide Water = Tide::Low;
    engine::Color Ink;
    engine::Curve Swell;
    std::vector<engine::Vector3> Buoys;
    std::optional<int> Year;
    engine::OrderedMap<Tide, Cargo> Loads;
    engine::Data Notes;
    engine::Ptr<Chart> Next;
    engine::Ptr<Order> Plan;
    engine::Ref<engine::Node> Marker;
};

class Hull : public engine::Component
{
public:
    float Length = 1;
};

/// Requires a `Hull`.
class Ship : public engine::Component
{
public:
    // Appends one more entry on each call, even for the same goods; Load(3) adds 3 fish with an
    // unset Hold.
    void Load(int amount) { Cargos.push_back({"fish", amount}); }

    std::string Title;
    engine::Ref<engine::Node> Mast;
    engine::Ref<Ship> Escort;
    std::vector<Cargo> Cargos;
    engine::Ptr<Chart> Map;
    engine::Ptr<Order> Plan;

    // Not registered.
    engine::CallbackList<> Arrived;
    std::string MastAtWake;
    bool Started = false;

protected:
    // A snapshot: setting Mast after waking does not change the text.
    void Awake() override { MastAtWake = Mast ? Mast->Path() : "none"; }
    void Start() override { Started = true; }
};

void RegisterTypes();

} // namespace test::sample
