#include "map/core/Map.h"
#include "map/layers/CullManager.h"
#include "support/Ratio.h"

#include <cmath>
#include <cstdint>

namespace QEL::Map {
namespace {

/// Square metres of map per object: the same density on every map.
constexpr float kAreaPerObject = 100;
constexpr float kCellSize = 80;

/// A map whose culling knows `count` small objects spread evenly at random.
struct CullField
{
    explicit CullField(int count)
        : side(std::sqrt(static_cast<float>(count) * kAreaPerObject)), map(New<Map>("cull", nullptr))
    {
        map->originalViewport = {0, 0, 200, 150};
        manager->Init(map, Vector3::Zero, kCellSize, side, side, 0, false,
                      CullManager::CreateObjectPool(static_cast<size_t>(count)));
        uint32_t seed = 12345;
        const auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            bool visible = false;
            manager->RegisterCircle(
                2, next() * side, next() * side, [this](int64_t, const Ptr<Object>&, bool) { ++changes; }, nullptr,
                visible);
        }
    }

    float side;
    Ptr<Map> map;
    Ptr<CullManager> manager = New<CullManager>();
    int64_t changes = 0;
};

/// A frame's culling while the camera pans across the middle of the map, back and forth.
void Pan(benchmark::State& state, int count)
{
    CullField field(count);
    float x = 0;
    float step = 7;
    for (auto _ : state) {
        x += step;
        if (x < 0 || x > field.side - 200) {
            step = -step;
            x += 2 * step;
        }
        field.manager->UpdateViewport({x, field.side / 2, 200, 150});
    }
    // At this density objects come into view and leave it at every step or two; a culling that told none of them would
    // be quick for nothing.
    if (field.changes < state.iterations()) {
        state.SkipWithError("the pan changed too little of what is visible");
    }
}

void PanLargeMap(benchmark::State& state)
{
    Pan(state, 100000);
}

void PanSmallMap(benchmark::State& state)
{
    Pan(state, 10000);
}

const bench::Ratio kCullGrowth("map_cull_growth", PanLargeMap, PanSmallMap, 1.5);

} // namespace
} // namespace QEL::Map
