// The nested messages of a decoding share one block, which goes only with the last of them.
#include "protocol/memory/MessageBlock.h"
#include "base/object/Ref.h"
#include "protocol/messages/city.h"
#include "protocol/wire/DecodeError.h"
#include "support/protocol/WireBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <utility>

namespace cspb {
namespace {

using test::CityOfUnits;

void ExpectUnit(const CityUnitInfo& unit, int i)
{
    EXPECT_EQ(unit.unitID, 5'000'000'000 + i);
    EXPECT_EQ(unit.property->building->level, 1 + i);
    EXPECT_EQ(unit.pos->X, 10 * i);
}

class MessageBlocks : public testing::Test
{
protected:
    void SetUp() override
    {
        FreeReleasedObjects();
        before = LiveObjectCount();
    }

    void TearDown() override
    {
        FreeReleasedObjects();
        EXPECT_EQ(LiveObjectCount(), before);
    }

    static Ptr<OnlineCitySceneNtf> Decoded(const Bytes& bytes)
    {
        Ptr<OnlineCitySceneNtf> city = New<OnlineCitySceneNtf>();
        city->Decode(bytes);
        return city;
    }

    std::int64_t before = 0;
};

// Under the address sanitizer each message's memory is marked when it is destroyed, and the block's when it goes, so
// a block that went too early, or a message destroyed in it while still held, is reported as a use after it.
TEST_F(MessageBlocks, MessagesKeptBeyondTheirRootKeepTheBlockInEveryWayTheyAreKept)
{
    Ptr<CityUnitInfo> copied;
    Ptr<CityUnitInfo> moved;
    Ptr<Coord> position;
    Ref<CityPropertyUnion> observed;
    {
        const Ptr<OnlineCitySceneNtf> city = Decoded(CityOfUnits(40));
        copied = city->units.at(3);
        moved = std::move(city->units.at(7));
        position = city->units.at(20)->pos;
        observed = city->units.at(30)->property;
        city->units.erase(city->units.begin() + 10); // let go of while the root lives
        FreeReleasedObjects();
    }
    EXPECT_GT(FreeReleasedObjects(), 100u);
    EXPECT_FALSE(observed);
    EXPECT_EQ(LiveObjectCount(), before + 4 + 4 + 1);
    // The rest of the block was freed meanwhile; a new decoding may take its memory, and must not touch theirs.
    const Ptr<OnlineCitySceneNtf> other = Decoded(CityOfUnits(40, 100));
    ExpectUnit(*copied, 3);
    ExpectUnit(*moved, 7);
    EXPECT_EQ(position->X, 200);
    ExpectUnit(*other->units.at(39), 139);

    copied = nullptr;
    EXPECT_EQ(FreeReleasedObjects(), 4u);
    ExpectUnit(*moved, 7);
    moved = nullptr;
    position = nullptr;
    EXPECT_EQ(FreeReleasedObjects(), 5u);
}

// More messages than the largest chunk and the list's first room hold.
TEST_F(MessageBlocks, ALongTreeGrowsItsBlockAndItsListAndKeepsEveryMessage)
{
    const Ptr<OnlineCitySceneNtf> city = Decoded(CityOfUnits(5000));
    ASSERT_EQ(city->units.size(), 5000u);
    for (const int i : {0, 1023, 1024, 4999}) {
        ExpectUnit(*city->units.at(i), i);
    }
}

TEST_F(MessageBlocks, ARootDecodedAgainLetsGoOfItsFirstBlockOnlyWhenWhatWasKeptOfItGoes)
{
    const Ptr<OnlineCitySceneNtf> city = Decoded(CityOfUnits(5));
    const Ptr<CityUnitInfo> kept = city->units.at(4);
    city->Decode(CityOfUnits(5, 50));
    EXPECT_EQ(FreeReleasedObjects(), 16u);
    ExpectUnit(*kept, 4);
    ExpectUnit(*city->units.at(0), 50);
}

TEST_F(MessageBlocks, AKeptMessageMayBeLetGoOfOnAnotherThread)
{
    Ptr<CityUnitInfo> kept = Decoded(CityOfUnits(5))->units.at(2);
    FreeReleasedObjects();
    std::thread([&kept] {
        ExpectUnit(*kept, 2);
        kept = nullptr;
    }).join();
    EXPECT_EQ(FreeReleasedObjects(), 4u);
}

TEST_F(MessageBlocks, ADecodingThatFailsKeepsWhatItReadInItsBlock)
{
    Bytes bytes = CityOfUnits(6);
    bytes.resize(bytes.size() - 3);
    const Ptr<OnlineCitySceneNtf> city = New<OnlineCitySceneNtf>();
    EXPECT_THROW(city->Decode(bytes), DecodeError);
    ASSERT_EQ(city->units.size(), 5u);
    ExpectUnit(*city->units.at(4), 4);
}

// A message of a block decoded again fills no block of its own; its new messages are its own.
TEST_F(MessageBlocks, ANestedMessageDecodedAgainOutlivesTheBlockThatHoldsIt)
{
    const Bytes other = Decoded(CityOfUnits(3, 7))->units.at(0)->ToBytes();
    Ptr<CityUnitInfo> unit = Decoded(CityOfUnits(3))->units.at(1);
    const Ptr<CityPropertyUnion> old = unit->property;
    unit->Decode(other);
    FreeReleasedObjects();
    ExpectUnit(*unit, 7);
    EXPECT_EQ(old->building->level, 2);
}

// The block counts its messages among the living objects when the decoding ends, and each as it goes.
TEST_F(MessageBlocks, MessagesThatALaterOccurrenceReplacesAreCountedUntilTheyGo)
{
    Bytes twice = Decoded(CityOfUnits(1))->units.at(0)->ToBytes();
    const Bytes second = Decoded(CityOfUnits(1, 6))->units.at(0)->ToBytes();
    twice.insert(twice.end(), second.begin(), second.end());
    FreeReleasedObjects();

    const Ptr<CityUnitInfo> unit = New<CityUnitInfo>();
    unit->Decode(twice);
    EXPECT_EQ(LiveObjectCount(), before + 1 + 3 + 3);
    EXPECT_EQ(FreeReleasedObjects(), 3u);
    EXPECT_EQ(LiveObjectCount(), before + 1 + 3);
    ExpectUnit(*unit, 6);
}

TEST_F(MessageBlocks, ATreeDecodedOnAThreadThatEndedIsCountedUntilItGoesOnAnother)
{
    Ptr<OnlineCitySceneNtf> city;
    std::thread([&city] { city = Decoded(CityOfUnits(3)); }).join();
    EXPECT_EQ(LiveObjectCount(), before + 13);
    ExpectUnit(*city->units.at(2), 2);
    city = nullptr;
    EXPECT_EQ(FreeReleasedObjects(), 13u);
}

TEST_F(MessageBlocks, ARootOnTheStackLeavesItsMessagesToTheEndOfTheFrame)
{
    Ptr<Coord> kept;
    {
        OnlineCitySceneNtf city;
        city.Decode(CityOfUnits(4));
        kept = city.units.at(3)->pos;
    }
    EXPECT_EQ(FreeReleasedObjects(), 15u);
    EXPECT_EQ(kept->X, 30);
}

} // namespace
} // namespace cspb
