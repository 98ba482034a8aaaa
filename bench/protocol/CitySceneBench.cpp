// The largest message of a log-in, against the classes that libprotobuf generates from the same schema.

#include "city.pb.h"
#include "protocol/messages/city.h"
#include "protocol/wire/CodedOutputStream.h"
#include "support/Ratio.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/util/message_differencer.h>

#include <string>
#include <vector>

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

/// libprotobuf's fastest way, as a user who cares for speed runs it: every message of a round in one block of an arena
/// that is reset for the next, with room for them all.
class YardstickArena
{
public:
    static constexpr size_t kBlock = size_t{4} << 20;

    YardstickArena() : m_Block(kBlock), m_Arena(Options(m_Block)) {}

    google::protobuf::Arena& Arena() { return m_Arena; }
    /// Whether what the round made fitted into the one block.
    bool InOneBlock() const { return m_Arena.SpaceAllocated() <= kBlock; }

private:
    static google::protobuf::ArenaOptions Options(std::vector<char>& block)
    {
        google::protobuf::ArenaOptions options;
        options.initial_block = block.data();
        options.initial_block_size = block.size();
        return options;
    }

    std::vector<char> m_Block;
    google::protobuf::Arena m_Arena;
};

/// The city as libprotobuf reads it from these bytes.
yardstick::OnlineCitySceneNtf* ParseYardstick(google::protobuf::Arena& arena, const std::string& bytes)
{
    auto* city = google::protobuf::Arena::CreateMessage<yardstick::OnlineCitySceneNtf>(&arena);
    return city->ParseFromString(bytes) ? city : nullptr;
}

/// Whether our message holds every field of libprotobuf's: libprotobuf reads back what ours writes, and finds the
/// same message.
bool SameCity(const OnlineCitySceneNtf& ours, const yardstick::OnlineCitySceneNtf& theirs)
{
    google::protobuf::Arena arena;
    const yardstick::OnlineCitySceneNtf* read = ParseYardstick(arena, ToText(ours.ToBytes()));
    return read && read->units_size() == kUnits && google::protobuf::util::MessageDifferencer::Equals(*read, theirs);
}

// Both sides write into a buffer that they keep. Ours writes the padded lengths of five bytes that the wire format
// requires, so that it need not measure a nested message before writing it; libprotobuf measures every message first
// and writes each length in as few bytes as it takes.
void Encode(benchmark::State& state)
{
    OnlineCitySceneNtf city;
    city.Decode(CityBytes());
    CodedOutputStream output;
    city.Encode(output);
    google::protobuf::Arena arena;
    const yardstick::OnlineCitySceneNtf* written = ParseYardstick(arena, ToText(output.Written()));
    const yardstick::OnlineCitySceneNtf* expected = ParseYardstick(arena, ToText(CityBytes()));
    if (!written || !expected || !google::protobuf::util::MessageDifferencer::Equals(*written, *expected)) {
        state.SkipWithError("the city was not written whole");
        return;
    }
    for (auto _ : state) {
        output.Clear();
        city.Encode(output);
        benchmark::DoNotOptimize(output.Written().data());
    }
    state.counters["bytes"] = static_cast<double>(output.Written().size());
}

void EncodeYardstick(benchmark::State& state)
{
    YardstickArena arena;
    const yardstick::OnlineCitySceneNtf* city = ParseYardstick(arena.Arena(), ToText(CityBytes()));
    if (!city) {
        state.SkipWithError("the city was not understood");
        return;
    }
    std::string output(city->ByteSizeLong(), '\0');
    for (auto _ : state) {
        if (!city->SerializeToArray(output.data(), static_cast<int>(output.size()))) {
            state.SkipWithError("the city was not written");
            break;
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["bytes"] = static_cast<double>(output.size());
}

// Both sides read the same bytes into a new message, every field of it, and pay for freeing it.
void Decode(benchmark::State& state)
{
    const Bytes bytes = CityBytes();
    {
        google::protobuf::Arena arena;
        const yardstick::OnlineCitySceneNtf* theirs = ParseYardstick(arena, ToText(bytes));
        const Ptr<OnlineCitySceneNtf> ours = New<OnlineCitySceneNtf>();
        ours->Decode(bytes);
        if (!theirs || !SameCity(*ours, *theirs)) {
            state.SkipWithError("the city was not read whole");
            return;
        }
    }
    for (auto _ : state) {
        New<OnlineCitySceneNtf>()->Decode(bytes);
        benchmark::DoNotOptimize(FreeReleasedObjects());
    }
}

void DecodeYardstick(benchmark::State& state)
{
    const std::string bytes = ToText(CityBytes());
    YardstickArena arena;
    for (auto _ : state) {
        // A parse that failed would be quick for nothing.
        if (!ParseYardstick(arena.Arena(), bytes)) {
            state.SkipWithError("the city was not understood");
            break;
        }
        if (!arena.InOneBlock()) {
            state.SkipWithError("the city did not fit into the arena's block");
            return;
        }
        arena.Arena().Reset();
    }
}

const bench::Ratio kEncode("proto_encode", Encode, EncodeYardstick, 0.6);
const bench::Ratio kDecode("proto_decode", Decode, DecodeYardstick, 0.6);

} // namespace
} // namespace cspb
