// The largest message of a log-in, against the classes that libprotobuf generates from the same schema.

#include "city.pb.h"
#include "protocol/messages/city.h"
#include "protocol/wire/CodedOutputStream.h"
#include "support/Ratio.h"

namespace cspb {
namespace {

constexpr int kUnits = 500;

// Buildings, gathering points and workers in turn.
Ptr<CityPropertyUnion> MakeProperty(int index)
{
    auto property = New<CityPropertyUnion>();
    if (index % 3 == 0) {
        property->building = New<CityBuildingProp>();
        property->building->level = 1 + index % 20;
    } else if (index % 3 == 1) {
        property->gather = New<CityChildGatherProp>();
        property->gather->gatherID = 7'000'000'000 + index / 10;
        property->gather->gatherCfgID = 12'030'001;
        property->gather->storage = index * 3;
    } else {
        property->worker = New<CityWorkerProp>();
        property->worker->imageCfgID = 12'040'000 + index % 12;
        property->worker->nameCfgID = 12'050'000 + index;
        property->worker->healthInfo = New<WorkerHealthInfo>();
        property->worker->stateInfo = New<WorkerStateInfo>();
        property->worker->stateInfo->assignedUnitID = 5'000'000'000 + index - 2;
        property->worker->stateInfo->workType = index % 8;
    }
    return property;
}

Bytes CityBytes()
{
    OnlineCitySceneNtf city;
    city.scheduleState = 4;
    for (int i = 0; i < kUnits; ++i) {
        const Ptr<CityUnitInfo> unit = city.units.emplace_back(New<CityUnitInfo>());
        unit->unitID = 5'000'000'000 + i;
        unit->unitType = 1 + i % 3;
        unit->cfgID = 12'010'000 + i % 40;
        unit->property = MakeProperty(i);
        unit->pos = New<Coord>();
        unit->pos->X = i % 200;
        unit->pos->Z = i / 3;
        unit->dir = i % 4;
    }
    return city.ToBytes();
}

// Both sides write into a buffer that they keep.
void Encode(benchmark::State& state)
{
    OnlineCitySceneNtf city;
    city.Decode(CityBytes());
    CodedOutputStream output;
    for (auto _ : state) {
        output.Clear();
        city.Encode(output);
        benchmark::DoNotOptimize(output.Written().data());
    }
}

void EncodeYardstick(benchmark::State& state)
{
    yardstick::OnlineCitySceneNtf city;
    if (!city.ParseFromString(ToText(CityBytes()))) {
        state.SkipWithError("the city was not understood");
    }
    std::string output;
    for (auto _ : state) {
        city.SerializeToString(&output);
        benchmark::DoNotOptimize(output.data());
    }
}

// Both sides read the same bytes into a new message, and pay for freeing it.
void Decode(benchmark::State& state)
{
    const Bytes bytes = CityBytes();
    for (auto _ : state) {
        New<OnlineCitySceneNtf>()->Decode(bytes);
        benchmark::DoNotOptimize(FreeReleasedObjects());
    }
}

void DecodeYardstick(benchmark::State& state)
{
    const std::string bytes = ToText(CityBytes());
    for (auto _ : state) {
        yardstick::OnlineCitySceneNtf city;
        benchmark::DoNotOptimize(city.ParseFromString(bytes));
    }
}

const bench::Ratio kEncode("proto_encode", Encode, EncodeYardstick, 0.6);
const bench::Ratio kDecode("proto_decode", Decode, DecodeYardstick, 0.5);

} // namespace
} // namespace cspb
