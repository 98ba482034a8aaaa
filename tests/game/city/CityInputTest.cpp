/*
 * Drives CityEntityInteractMgr with a simulated finger and checks which entity hears about taps
 * and drags, and in what order. The fixture puts a camera above the city, and the finger presses
 * at screen points projected from city cells. The entities' display side is a probe that appends
 * each call to a shared list, which the tests compare as a whole, so an extra call fails them just
 * as a missing one does.
 */
#include "game/city/input/CityEntityInteractMgr.h"

#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "core/module/ModuleMgr.h"
#include "engine/render/Camera.h"
#include "game/city/entity/CityEntityMgr.h"
#include "protocol/messages/city.h"
#include "support/engine/Finger.h"
#include "support/game/CityEntityTest.h"
#include "support/game/LStateProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using test::LStateProbe;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kKey = 9002;

// Shared by the probes of a test, so that the order of calls across different entities can be
// checked. The fixture's constructor empties it, since it outlives a single test.
std::vector<std::string> g_Calls;

/// Writes down what the input asks of it, by unit id.
class RProbe final : public RCityEntity
{
public:
    int32_t DisplayKey() const override { return kKey; }
    void OnSelectedByInput(bool isSelect, bool isClick) override
    {
        RCityEntity::OnSelectedByInput(isSelect, isClick);
        Note(isSelect ? "select" : "unselect");
    }
    void OnDragStart() override { Note("drag"); }
    void OnDragMove(Vector3 position) override
    {
        // The base call does the actual moving; the drag test reads the actor's position
        // afterwards.
        RCityEntity::OnDragMove(position);
        Note("move");
    }
    void OnDragEnd() override { Note("drop"); }

private:
    void Note(const std::string& what) const { g_Calls.push_back(what + " " + std::to_string(ID())); }
};

class CityInputTest : public test::CityEntityTest
{
protected:
    CityInputTest()
    {
        g_Calls.clear();
        AddModel(kKey, "Box");
        Entities.SetFactory(&XCfg::CityUnitType::Building,
                            New<CityEntityPairFactory>(CityEntityClassPair::Of<LStateProbe, RProbe>()));
        QEL::ModuleMgr::I().Register(Input);
        const Ref<Node> camera = Node::Create("Camera");
        camera->Tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        camera->SetPosition({10, 30, 10});
        // A pitch of 90 degrees looks straight down, so a finger moving up the screen moves
        // towards greater z on the ground.
        camera->SetEulerAngles({90, 0, 0});
        LoadCityScene();
    }

    /// A unit on one cell at (x, z), loaded.
    Ptr<LStateProbe> Put(int64_t id, int x, int z, CityEntityState state = CityEntityState::Normal)
    {
        const Ptr<cspb::CityUnitInfo> unit = Unit(id, "Building", 111802, x, z);
        const Ptr<LStateProbe> entity = Entities.CreateLCitiEntity(unit).As<LStateProbe>();
        // The wanted state is set before the refresh, and both come before the display side is
        // created, so the entity is already Placing or Normal when its display appears.
        entity->Wanted = state;
        entity->RefreshState(false);
        entity->SetPlaceInfo(PlaceInfo(x, z, BlockDirection::Positive_Z, 0), false);
        Entities.CreateRCityEntity(entity, true);
        // Frames have to pass for the model to load; without it there is nothing for a ray to hit.
        StepFrames(2);
        return entity;
    }

    static Vector2 ScreenOf(int x, int z)
    {
        // Half a unit is added to reach the middle of the cell: cell (8, 10) is aimed at as (8.5,
        // 0.5, 10.5).
        const Vector3 point = engine::Camera::Main()->WorldToScreenPoint(Vector3(x + 0.5f, 0.5f, z + 0.5f));
        return {point.x, point.y};
    }

    CityEntityMgr& Entities = CityEntityMgr::I();
    CityEntityInteractMgr& Input = CityEntityInteractMgr::I();
    test::Finger Thumb{[this] { Step(); }};
};

TEST_F(CityInputTest, ATapSelectsTheNewEntityBeforeLettingTheOldOneGoAndATapOnTheSelectedOneDoesNothing)
{
    Put(1, 8, 10);
    Put(2, 12, 10);
    Thumb.Tap(ScreenOf(8, 10));
    Thumb.Tap(ScreenOf(12, 10));
    Thumb.Tap(ScreenOf(12, 10));
    EXPECT_THAT(g_Calls, ElementsAre("select 1", "select 2", "unselect 1"));
    // The empty sea keeps the selection; the menu is what lets it go.
    Thumb.Tap(ScreenOf(3, 3));
    EXPECT_EQ(Input.SelectedContext.Object, Ref<base::Object>(Entities.OneRCityEntity(2).Get()));
}

TEST_F(CityInputTest, APointerThatMovesMoreThanFourPixelsIsNoTap)
{
    Put(1, 10, 10);
    const Vector2 centre = ScreenOf(10, 10);
    Thumb.Press(centre);
    // The limit itself still counts as a tap: 4.01 pixels records nothing, while exactly 4 pixels
    // selects.
    Thumb.MoveTo(centre + Vector2(4.01f, 0));
    Thumb.Release();
    EXPECT_THAT(g_Calls, IsEmpty());
    Thumb.Press(centre);
    Thumb.MoveTo(centre + Vector2(4.0f, 0));
    Thumb.Release();
    EXPECT_THAT(g_Calls, ElementsAre("select 1"));
}

TEST_F(CityInputTest, AnEntityBeingPlacedWinsTheRayAndIsDraggedUntilTheRelease)
{
    Put(1, 10, 10);
    // Both units share cell (10, 10), so the ray could meet either one; unit 1 must stay out of
    // the calls.
    const Ptr<LStateProbe> placing = Put(2, 10, 10, CityEntityState::Placing);
    const Vector2 centre = ScreenOf(10, 10);
    Thumb.Press(centre);
    // A move to the same point is enough to begin the drag, and it yields both "drag 2" and the
    // first "move 2".
    Thumb.MoveTo(centre);
    Thumb.MoveTo(centre + Vector2(0, 40));
    Thumb.Release();
    EXPECT_THAT(g_Calls, ElementsAre("drag 2", "move 2", "move 2", "drop 2"));
    // The drag started at the cell's centre, z = 10.5, and went 40 pixels up the screen, so z must
    // have grown.
    EXPECT_GT(Entities.OneRCityEntity(2)->Actor->position().z, 10.5f);
}

TEST_F(CityInputTest, ADeletedEntityIsNeitherKeptSelectedNorDraggedFurther)
{
    Put(1, 8, 10);
    Put(2, 12, 10, CityEntityState::Placing);
    Thumb.Tap(ScreenOf(8, 10));
    Entities.DeleteEntity(1, false);
    EXPECT_TRUE(Input.SelectedContext.IsNull());

    const Vector2 centre = ScreenOf(12, 10);
    Thumb.Press(centre);
    Thumb.MoveTo(centre);
    // Deleted in the middle of the drag: the later move and release must reach nobody, so neither
    // a second "move 2" nor a "drop 2" is recorded.
    Entities.DeleteEntity(2, false);
    Thumb.MoveTo(centre + Vector2(0, 20));
    Thumb.Release();
    // Unit 1 was selected but is gone by now, so this finds nothing to let go and no "unselect 1"
    // appears.
    Input.TryUnSelectEntity();
    EXPECT_THAT(g_Calls, ElementsAre("select 1", "drag 2", "move 2"));
}

} // namespace
} // namespace Q7::ScriptGame::City
