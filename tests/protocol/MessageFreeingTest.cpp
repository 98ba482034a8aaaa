// A decoded tree of messages is freed with its root, except what someone else still holds.
#include "base/object/Ref.h"
#include "protocol/messages/city.h"
#include "protocol/messages/social.h"
#include "support/protocol/WireBytes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cspb {
namespace {

using test::CityOfUnits;

class MessageFreeing : public testing::Test
{
protected:
    void SetUp() override
    {
        FreeReleasedObjects();
        before = LiveObjectCount();
    }

    Ptr<OnlineCitySceneNtf> DecodedCity() const
    {
        Ptr<OnlineCitySceneNtf> city = New<OnlineCitySceneNtf>();
        city->Decode(bytes);
        return city;
    }

    // A root, three units, and a property, a position and the property's own message for each: 13 messages.
    const Bytes bytes = CityOfUnits(3);
    std::int64_t before = 0;
};

TEST_F(MessageFreeing, TheWholeTreeGoesWithItsRootAndEveryMessageIsCounted)
{
    DecodedCity();
    EXPECT_EQ(LiveObjectCount(), before + 13);
    EXPECT_EQ(FreeReleasedObjects(), 13u);
    EXPECT_EQ(LiveObjectCount(), before);
}

TEST_F(MessageFreeing, AMessageHeldElsewhereOutlivesItsRootWithWhatItHolds)
{
    Ptr<CityUnitInfo> kept;
    {
        const Ptr<OnlineCitySceneNtf> city = DecodedCity();
        kept = city->units.at(1);
    }
    EXPECT_EQ(FreeReleasedObjects(), 9u);
    EXPECT_EQ(LiveObjectCount(), before + 4);
    EXPECT_EQ(kept->unitID, 5'000'000'001);
    EXPECT_EQ(kept->property->building->level, 2);
    EXPECT_EQ(kept->pos->X, 10);

    kept = nullptr;
    EXPECT_EQ(FreeReleasedObjects(), 4u);
    EXPECT_EQ(LiveObjectCount(), before);
}

TEST_F(MessageFreeing, AnObservedMessageGoesInTheSameFrameAndItsObserversSeeIt)
{
    Ref<CityBuildingProp> building;
    {
        const Ptr<OnlineCitySceneNtf> city = DecodedCity();
        building = city->units.at(2)->property->building;
    }
    EXPECT_TRUE(building);
    EXPECT_EQ(FreeReleasedObjects(), 13u);
    EXPECT_FALSE(building);
    EXPECT_EQ(LiveObjectCount(), before);
}

TEST_F(MessageFreeing, TheMessagesOfAMapGoWithItExceptOneHeldElsewhere)
{
    const Bytes broadcast = [] {
        BroadcastMapsNtf written;
        written.content["a"] = New<Content>();
        written.content["b"] = New<Content>();
        written.content["b"]->body = "kept";
        return written.ToBytes();
    }();
    FreeReleasedObjects();
    before = LiveObjectCount();

    Ptr<Content> kept;
    {
        const Ptr<BroadcastMapsNtf> read = New<BroadcastMapsNtf>();
        read->Decode(broadcast);
        kept = read->content.at("b");
    }
    EXPECT_EQ(FreeReleasedObjects(), 2u);
    EXPECT_EQ(kept->body, "kept");
    EXPECT_EQ(LiveObjectCount(), before + 1);
}

// Fields changed after the decoding: a message of the tree held by two of its fields, a unit twice in its list, and a
// message from outside the tree.
TEST_F(MessageFreeing, MessagesSharedWithinTheTreeOrSetFromOutsideGoOnceEach)
{
    {
        const Ptr<OnlineCitySceneNtf> city = DecodedCity();
        city->units.at(0)->pos = city->units.at(1)->pos;
        city->units.at(2)->pos = New<Coord>();
        city->units.at(2)->pos->X = 4;
        city->units.push_back(city->units.at(0));
    }
    EXPECT_EQ(LiveObjectCount(), before + 14);
    EXPECT_EQ(FreeReleasedObjects(), 14u);
    EXPECT_EQ(LiveObjectCount(), before);
}

// Outside the end of a frame, a message that goes lets go of what it holds, which waits for the frame's end.
TEST_F(MessageFreeing, WhatAMessageOnTheStackHeldWaitsForTheEndOfTheFrame)
{
    {
        OnlineCitySceneNtf city;
        city.Decode(bytes);
    }
    EXPECT_EQ(LiveObjectCount(), before + 12);
    EXPECT_EQ(FreeReleasedObjects(), 12u);
    EXPECT_EQ(LiveObjectCount(), before);
}

} // namespace
} // namespace cspb
