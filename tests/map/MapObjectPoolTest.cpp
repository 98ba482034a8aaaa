#include "map/core/Map.h"
#include "map/layers/TileObjectData.h"
#include "map/layers/TileObjectData2.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace QEL::Map {
namespace {

class MapObjectPools : public test::CoreTest
{
protected:
    /// An id may pass to a newer object while the older one lives: the older one's return to its pool leaves the
    /// newer one where the map finds it, and the newer one's return takes the entry.
    template <class Pool, class Setting>
    void ExpectEachReleaseTakesOnlyItsOwnEntry()
    {
        Pool pool;
        Setting setting;
        setting.id = 9001;
        setting.map = TheMap;
        const auto older = pool.Require(setting);
        const auto newer = pool.Require(setting);
        EXPECT_EQ(TheMap->FindObject(9001), Ptr<BaseObject>(newer));
        pool.Release(older);
        EXPECT_EQ(TheMap->FindObject(9001), Ptr<BaseObject>(newer));
        pool.Release(newer);
        EXPECT_EQ(TheMap->FindObject(9001), nullptr);
        // What went back is what comes next, registered again.
        setting.id = 9002;
        const auto again = pool.Require(setting);
        EXPECT_EQ(again, newer);
        EXPECT_EQ(TheMap->FindObject(9002), Ptr<BaseObject>(again));
    }

    Ptr<Map> TheMap = New<Map>("pools", nullptr);
};

TEST_F(MapObjectPools, AReleasedObjectTakesOnlyItsOwnEntryFromTheMapsRegistry)
{
    {
        SCOPED_TRACE("the front layer's objects");
        ExpectEachReleaseTakesOnlyItsOwnEntry<TileObjectDataPool, TileObjectSetting>();
    }
    {
        SCOPED_TRACE("the decoration layers' objects");
        ExpectEachReleaseTakesOnlyItsOwnEntry<TileObjectDataPool2, TileObject2Setting>();
    }
}

} // namespace
} // namespace QEL::Map
