/*
 * Follows a river from its spline file to a drawn surface: JSON text becomes a SplineArray,
 * sampling turns a spline into points with a reach to each side, and UpdateMesh builds the ribbon
 * and its skirt. The first tests set CurrentSplineArray by hand and look at the vertices. Later
 * ones go through LoadOrCreateSpline or CreateMeshFromSpline, whose tasks must be awaited before
 * the array or the mesh is read. LoadHold::Hook keeps a file pending while frames go on. The last
 * test runs the same load inside a water scene, where the surface type changes or the water
 * restarts before the file is in.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/FormatError.h"
#include "engine/RegisterTypes.h"
#include "engine/assets/LoadHold.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Folders.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"
#include "support/engine/ScopedFolders.h"
#include "support/water/SeaEffectsScene.h"
#include "water/mesh/WaterMeshRenderer.h"
#include "water/river/HVN_SplineMesh.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>

namespace HVN {
namespace {

using base::Vector3;

/// A river of three points straight along +z, 4 m wide.
Spline Straight(int vertexCount)
{
    // The points lie 10 m apart, so the line is 20 m long. For these three points the count covers
    // the whole line, not each gap: Straight(25) is sampled 25 times.
    return {.ID = 0,
            .SplinePoints = {{0, {0, 0, 0}, 4}, {1, {0, 0, 10}, 4}, {2, {0, 0, 20}, 4}},
            .VertexCountBetweenPoints = vertexCount};
}

class RiverTest : public test::EngineTest
{
protected:
    RiverTest()
    {
        engine::RegisterTypes();
        River = engine::Node::Create("River")->AddComponent<HVN_SplineMesh>();
    }

    /// The river's reach to each side of its line, from the surface's vertices.
    std::pair<float, float> Reach() const
    {
        // Both start on the river's line at x = 0, so a side without surface vertices reports a
        // reach of 0.
        float left = 0;
        float right = 0;
        for (const Vector3& v : River->CurrentMesh->Vertices()) {
            // The skirt hangs down to -10 and must not count. The surface is found at y = 0
            // because the splines measured here lie at that height.
            if (std::abs(v.y) < 1e-4f) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
            }
        }
        // The smallest x is zero or negative, so its sign is turned to make both values distances.
        return {-left, right};
    }

    base::Ref<HVN_SplineMesh> River;
};

TEST_F(RiverTest, ARibbonReachesEachSideByItsWidthAndTwoStepsAndHasASkirtBelow)
{
    River->CurrentSplineArray = SplineArray{{Straight(25)}};
    River->UpdateMesh(false);
    // The samples explain the reach checked below: a width of 4 at a density of 1 takes 4 steps,
    // and 2 more make the RightDistance of 6.
    const std::vector<BezierPointCache> samples = River->SampleSpline(Straight(25));
    ASSERT_EQ(samples.size(), 25u);
    EXPECT_EQ(samples[0].Density, 1);
    EXPECT_EQ(samples[0].RightDistance, 6);
    // The last segment runs to its end, and its last sample's next point a step beyond.
    EXPECT_NEAR(samples.back().PointCurrent.z, 20, 1e-3f);
    EXPECT_GT(samples.back().PointNext.z, 20);
    EXPECT_EQ(Reach(), std::pair(6.0f, 6.0f));
    const auto& vertices = River->CurrentMesh->Vertices();
    EXPECT_FLOAT_EQ(std::ranges::min(vertices, {}, &Vector3::y).y, -10);
    // Fewer samples on the same 20 m lie farther apart and get a coarser density: 25 samples give
    // 1, 20 give 2.
    EXPECT_EQ(River->SampleSpline(Straight(20))[0].Density, 2);
}

TEST_F(RiverTest, ABankNearerThanTheWidthShortensThatSide)
{
    const auto bank = engine::Node::Create("Bank");
    bank->SetPosition({3.5f, 0, 10});
    // The box is 1 m wide around x = 3.5, so its near face is at x = 3. Its 40 m of length run
    // from z = -10 to 30, past both ends of the river, so the whole side is shortened evenly.
    bank->AddComponent<engine::BoxCollider>()->Size = {1, 4, 40};
    River->CurrentSplineArray = SplineArray{{Straight(25)}};
    River->UpdateMesh(false);
    // The ray meets the bank 3 m out: ceil(3 / 1) + 2 steps on that side; the other keeps its width.
    const auto [left, right] = Reach();
    // The smaller and the larger reach are compared, which leaves open which side is the one at
    // the bank.
    EXPECT_EQ(std::min(left, right), 5.0f);
    EXPECT_EQ(std::max(left, right), 6.0f);
    // The near face is now at x = 2, so that side gets 2 + 2 = 4 steps. The second UpdateMesh has
    // to measure the bank again, not reuse the earlier distance.
    bank->SetPosition({2.5f, 0, 10});
    River->UpdateMesh(false);
    const auto [nearLeft, nearRight] = Reach();
    EXPECT_EQ(std::min(nearLeft, nearRight), 4.0f);
}

TEST_F(RiverTest, TooFewPointsOrSamplesNeverBreakTheMesh)
{
    // One sample for the whole line has no neighbour to take a spacing or a direction from, yet a
    // mesh with vertices must still come out.
    River->CurrentSplineArray = SplineArray{{Straight(1)}};
    River->UpdateMesh(false);
    ASSERT_GT(River->CurrentMesh->VertexCount(), 0);
    // A division by zero would show up as an infinity or a NaN in some coordinate; isfinite
    // catches both.
    EXPECT_TRUE(std::ranges::all_of(River->CurrentMesh->Vertices(), [](Vector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }));
    const int built = River->CurrentMesh->VertexCount();

    Spline two = Straight(10);
    // Two points are too few for a spline: the result is an empty list, not a shorter ribbon.
    two.SplinePoints.pop_back();
    EXPECT_TRUE(River->SampleSpline(two).empty());
    River->CurrentSplineArray = SplineArray{};
    River->UpdateMesh(false);
    EXPECT_EQ(River->CurrentMesh->VertexCount(), built) << "no splines leave the mesh as it was";
}

TEST_F(RiverTest, AFileWhoseMeshWouldTakeTheMemoryIsRefusedAndLoadsAsAnEmptyRiver)
{
    // Three points along z, of one width.
    const auto file = [](int vertexCount, const std::string& width) {
        // The width is passed as text so that a number beyond the range of a float can be written
        // into the file as it stands.
        std::string points;
        for (int i = 0; i < 3; ++i) {
            points += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) +
                      R"(,"WorldPosition":{"x":0,"y":0,"z":)" + std::to_string(10 * i) + R"(},"Width":)" + width + "}";
        }
        return R"({"Splines":[{"ID":0,"SplinePoints":[)" + points + R"(],"VertexCountBetweenPoints":)" +
               std::to_string(vertexCount) + "}]}";
    };
    // A long river of the editor's making, and one at the edge, read.
    Spline editors = Straight(20);
    // Adds 97 points to the three of Straight, 100 in all, ending at z = 990. The limits on
    // reading must leave a river of this length alone.
    for (int i = 3; i < 100; ++i) {
        editors.SplinePoints.push_back({i, {0, 0, 10.0f * static_cast<float>(i)}, 10});
    }
    EXPECT_EQ(SplineArray::FromJson(SplineArray{{editors}}.ToJson()).Splines.at(0).SplinePoints.size(), 100u);
    // With the 2 extra steps, a width of 254 comes to 256 steps a side at a density of 1.
    EXPECT_EQ(SplineArray::FromJson(file(1000, "254")).Splines.size(), 1u);
    // Each of these took gigabytes for its mesh, or cast an endless width to a count of steps.
    for (const auto& [vertexCount, width] : {std::pair(100000000, "4"), std::pair(20, "3e9"), std::pair(20, "1e39")}) {
        // Each case breaks a limit in its own way: the first by its number of samples, the second
        // by a width that a float holds but a 32-bit int does not, the third by a width above the
        // largest float, about 3.4e38.
        EXPECT_THROW(SplineArray::FromJson(file(vertexCount, width)), base::FormatError) << vertexCount << " " << width;
    }

    const test::ScopedFolders folders;
    const std::string folder = base::Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData/Splines/dense");
    base::Directory::Create(folder);
    base::File::WriteText(base::Path::Combine(folder, "SplineData.txt"), file(100000000, "4"));
    // The same refusal met through the loader does not reach the caller as an exception: the load
    // ends as Initialized with an array that exists but holds no splines.
    Await(River->LoadOrCreateSpline("dense"));
    ASSERT_TRUE(River->CurrentSplineArray);
    EXPECT_TRUE(River->CurrentSplineArray->Splines.empty());
    EXPECT_EQ(River->LoadStatus(), AsyncInitializingStatusEnum::Initialized);
}

TEST_F(RiverTest, AKeyLeftOutOfTheFileKeepsItsDefault)
{
    // The gaps are spread over every level: the first spline lacks its ID and count, its first
    // point lacks y, ID and Width, its second the whole position, and the second spline its
    // points.
    const SplineArray read = SplineArray::FromJson(R"({"Splines":[
        {"SplinePoints":[{"WorldPosition":{"x":1,"z":2}},{"ID":1,"Width":4},{"ID":2,"WorldPosition":{"z":20}}]},
        {"ID":1,"VertexCountBetweenPoints":30}]})");
    ASSERT_EQ(read.Splines.size(), 2u);
    const Spline& first = read.Splines[0];
    EXPECT_EQ(first.ID, 0);
    EXPECT_EQ(first.VertexCountBetweenPoints, 20);
    ASSERT_EQ(first.SplinePoints.size(), 3u);
    EXPECT_EQ(first.SplinePoints[0].WorldPosition, Vector3(1, 0, 2));
    EXPECT_EQ(first.SplinePoints[0].Width, 10);
    EXPECT_EQ(first.SplinePoints[1].Width, 4);
    EXPECT_EQ(first.SplinePoints[1].WorldPosition, Vector3::Zero);
    EXPECT_TRUE(read.Splines[1].SplinePoints.empty());
    EXPECT_EQ(read.Splines[1].VertexCountBetweenPoints, 30);
    EXPECT_TRUE(SplineArray::FromJson("{}").Splines.empty());
    // A key of the wrong kind is still no river.
    EXPECT_THROW(SplineArray::FromJson(R"({"Splines":[{"VertexCountBetweenPoints":"many"}]})"), base::FormatError);
}

TEST_F(RiverTest, TheSplinesOfAWaterLieUnderItsIdentifierAndNoWhereElse)
{
    const test::ScopedFolders folders;
    const std::string root = base::Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData");
    base::Directory::Create(root);
    River->CurrentSplineArray = SplineArray{{Straight(12)}};
    // The identifier becomes the name of a folder of its own under Splines, so two waters with
    // different identifiers do not share a file.
    EXPECT_TRUE(River->SaveSplineDataToFile("river-1"));
    EXPECT_TRUE(base::File::Exists(base::Path::Combine(root, "Splines/river-1/SplineData.txt")));

    // A second component does the reading, so the values can come from the file alone and not from
    // what River still holds.
    const auto other = engine::Node::Create("Other")->AddComponent<HVN_SplineMesh>();
    Await(other->LoadOrCreateSpline("river-1"));
    ASSERT_TRUE(other->CurrentSplineArray);
    ASSERT_EQ(other->CurrentSplineArray->Splines.size(), 1u);
    EXPECT_EQ(other->CurrentSplineArray->Splines[0].VertexCountBetweenPoints, 12);
    EXPECT_FLOAT_EQ(other->CurrentSplineArray->Splines[0].SplinePoints[2].WorldPosition.z, 20);
    EXPECT_EQ(other->LoadStatus(), AsyncInitializingStatusEnum::Initialized);

    const auto missing = engine::Node::Create("Missing")->AddComponent<HVN_SplineMesh>();
    // An identifier without a file is no error: the array is set, but empty.
    Await(missing->LoadOrCreateSpline("river-2"));
    EXPECT_TRUE(missing->CurrentSplineArray && missing->CurrentSplineArray->Splines.empty());

    // Both messages are announced before the calls that log them: the first belongs to the refused
    // names, the second to the lookup of spline 1.
    test::ExpectError("cannot name its data folder");
    test::ExpectError("Incorrect spline ID");
    for (const char* unsafe : {"", "..", "a/b", "..\\\\x"}) {
        EXPECT_FALSE(River->SaveSplineDataToFile(unsafe)) << unsafe;
    }
    // The one folder is river-1: neither the refused names nor the load of river-2 added another.
    EXPECT_EQ(base::Directory::GetDirectories(base::Path::Combine(root, "Splines")).size(), 1u);
    EXPECT_FALSE(River->GetSplineByID(1));
    EXPECT_TRUE(River->GetSplineByID(0));
}

TEST_F(RiverTest, TheFileIsReadWhileTheFramesGoOnAndARequestMadeMeanwhileWaitsForTheSameRead)
{
    const test::ScopedFolders folders;
    const std::string folder = base::Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData/Splines/river-1");
    base::Directory::Create(folder);
    base::File::WriteText(base::Path::Combine(folder, "SplineData.txt"), SplineArray{{Straight(12)}}.ToJson());
    bool held = true;
    // The hook captures held by reference, so setting held to false later lets the read go on
    // without touching the hook.
    engine::LoadHold::Hook = [&held](std::string_view path) { return held && path.ends_with("/SplineData.txt"); };

    const engine::Task<Ptr<engine::Mesh>> first = River->CreateMeshFromSpline("river-1");
    StepFrames(10);
    // Made while the status is StartedInitialize, so it has to join the pending read; a second
    // read would end in a mesh of its own and fail the comparison below.
    const engine::Task<Ptr<engine::Mesh>> second = River->CreateMeshFromSpline("river-1");
    StepFrames(10);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(River->LoadStatus(), AsyncInitializingStatusEnum::StartedInitialize);
    held = false;
    const Ptr<engine::Mesh> mesh = Await(first);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->VertexCount(), 0);
    EXPECT_EQ(Await(second), mesh) << "one read, one mesh";
    EXPECT_EQ(River->LoadStatus(), AsyncInitializingStatusEnum::Initialized);

    // Without a hold the read still ends in a later frame; a disable meanwhile leaves nothing of it.
    const auto other = engine::Node::Create("Other")->AddComponent<HVN_SplineMesh>();
    const engine::Task<> overtaken = other->LoadOrCreateSpline("river-1");
    EXPECT_FALSE(overtaken.IsCompleted());
    // The disable comes while the read is under way. The task must still complete, or whoever
    // awaits it would hang, but its result is dropped and the status goes back to NonInitialized,
    // which lets the next load start afresh.
    other->SetEnabled(false);
    Await(overtaken);
    EXPECT_FALSE(other->CurrentSplineArray);
    EXPECT_EQ(other->LoadStatus(), AsyncInitializingStatusEnum::NonInitialized);
    other->SetEnabled(true);
    Await(other->LoadOrCreateSpline("river-1"));
    ASSERT_TRUE(other->CurrentSplineArray);
    EXPECT_EQ(other->CurrentSplineArray->Splines.size(), 1u);
}

TEST_F(RiverTest, AFileThatCannotBeReadIsLoggedAndLoadsAsAnEmptyRiver)
{
    const test::ScopedFolders folders;
    const std::string folder = base::Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData/Splines/broken");
    base::Directory::Create(folder);
    // The text breaks off in the middle of a value, so parsing fails although the file itself
    // opens.
    base::File::WriteText(base::Path::Combine(folder, "SplineData.txt"), R"({"Splines": [{"ID": )");
    // Declared before the listener that writes to it, so it is destroyed after it.
    std::vector<std::string> said;
    const base::LogListener listener([&said](const base::LogMessage& message) { said.emplace_back(message.Text); });
    const Ptr<engine::Mesh> mesh = Await(River->CreateMeshFromSpline("broken"));
    ASSERT_TRUE(mesh);
    // The caller gets a mesh without vertices, not a null one, and need not treat a broken file
    // apart.
    EXPECT_EQ(mesh->VertexCount(), 0);
    ASSERT_TRUE(River->CurrentSplineArray);
    EXPECT_TRUE(River->CurrentSplineArray->Splines.empty());
    EXPECT_EQ(River->LoadStatus(), AsyncInitializingStatusEnum::Initialized);
    // The comparison stops at the line break, so the details after it may vary. The count of 1
    // also rules out logging the same failure twice.
    EXPECT_EQ(
        std::ranges::count_if(
            said, [](const std::string& text) { return text.starts_with("Error Deserialize From File SplineData\n"); }),
        1);
}

/// A river water of the sea's effects, whose surface comes from its spline file.
class RiverWaterTest : public test::SeaEffectsScene
{};

TEST_F(RiverWaterTest, TheRiversSurfaceComesOnceItsFileIsInAndTheFramesGoOnMeanwhile)
{
    bool held = true;
    engine::LoadHold::Hook = [&held](std::string_view path) {
        return held && path.ends_with("/Splines/River/SplineData.txt");
    };
    // The sea needs no spline file and has its mesh after these frames, which shows that the held
    // river does not stall the rest of the scene.
    for (int frame = 0; frame < 5; ++frame) {
        DrawFrame();
    }
    EXPECT_FALSE(River->WaterMesh()) << "the frames went on while the file was held";
    ASSERT_TRUE(Sea->WaterMesh());

    // A mesh step of another kind meanwhile: the river's mesh, when it comes, is no longer wanted.
    River->WaterMeshType = WaterSystem::WaterMeshTypeEnum::FiniteBox;
    // The box needs no file, so its mesh is there as soon as the call returns, while the river's
    // read is still pending.
    River->InitializeOrUpdateMesh();
    const Ptr<engine::Mesh> box = River->WaterMesh();
    ASSERT_TRUE(box);
    held = false;
    PumpUntil([&] { return River->SplineMesh()->LoadStatus() == AsyncInitializingStatusEnum::Initialized; });
    // Two more frames give a late continuation of the load the chance to replace the box, if it
    // still acted on its result.
    StepFrames(2);
    EXPECT_EQ(River->WaterMesh(), box);

    // A release and a new start while the file is held: the surface comes once, from the new start.
    River->WaterMeshType = WaterSystem::WaterMeshTypeEnum::River;
    // The hold is set before the restart, so that the new start's read is caught as well.
    held = true;
    River->SetEnabled(false);
    River->SetEnabled(true);
    DrawFrame();
    // The box went with the release, and the new start has nothing to show until its file is in.
    EXPECT_FALSE(River->WaterMesh());
    held = false;
    PumpUntil([&] { return static_cast<bool>(River->WaterMesh()); });
    EXPECT_GT(River->WaterMesh()->VertexCount(), 0);
    const auto renderer = River->WaterMeshObject()->GetComponent<WaterMeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->SharedMesh(), River->WaterMesh());
}

} // namespace
} // namespace HVN
