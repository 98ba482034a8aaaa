/*
 * Tests the path finder from mesh bytes to the corners of a way, including its funnel, region
 * switches, worker threads and neighbour table. Helpers turn a drawn grid into a finder, and Route
 * is then asked either on the main context, which splices the two end points into the shared
 * graph, or on a worker's own context. Since a splice reorders neighbour lists, the order of
 * requests on the main context is part of what the recorded figures describe. Those figures fold
 * corners, crossed edges and costs into a hash, while a simple list model checks the neighbour
 * table after each pair of splices and reverts. Coordinates are integers in thousandths of a unit.
 */
#include "map/navigation/InflectingVertexCache.h"
#include "map/navigation/MapNavigationManager.h"
#include "map/navigation/Matrix.h"
#include "map/navigation/NavMesh.h"
#include "map/navigation/NaviMgr.h"
#include "map/navigation/ThreadContext.h"
#include "map/navigation/VisibleAStar.h"
#include "mapgen/SampleWorldMap.h"
#include "support/base/ExpectedErrors.h"
#include "support/map/GridNavMesh.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>
#include <thread>

namespace QEL::Map::Geo {

// The test framework finds this printer by argument-dependent lookup, so it has to stand in the
// namespace of Coord. It prints units: 1500 shows as 1.5.
void PrintTo(Coord c, std::ostream* out)
{
    *out << "(" << c.X / 1000.0 << ", " << c.Z / 1000.0 << ")";
}

} // namespace QEL::Map::Geo

namespace QEL::Map::Nav {
namespace {

using Geo::Coord;

std::unique_ptr<MeshCfg> Read(const test::GridNavMesh& mesh)
{
    // The bytes die when this returns while the configuration is used afterwards, so the
    // configuration must not depend on them.
    const Bytes bytes = mesh.Bytes();
    return MeshCfg::CreateFromBytes(bytes);
}

/// A path finder over the mesh, as the navigation manager makes one.
std::unique_ptr<NaviMgr> Finder(const test::GridNavMesh& mesh)
{
    std::unique_ptr<MeshCfg> cfg = Read(mesh);
    EXPECT_NE(cfg, nullptr);
    // Map sizes are in units and the finder takes thousandths: eight cells of 10 give 80, passed
    // as 80000. The configuration is released when this returns, so the finder has to have taken
    // what it needs by then.
    return NaviMgr::Create(0, 0, static_cast<int32_t>(cfg->mapWidth() * 1000),
                           static_cast<int32_t>(cfg->mapHeight() * 1000), cfg.get(), 0, true);
}

Coord At(float x, float z)
{
    // The cast cuts toward zero whatever is finer than a thousandth.
    return {static_cast<int32_t>(x * 1000), static_cast<int32_t>(z * 1000)};
}

double Distance(Coord a, Coord b)
{
    // Converting before the subtraction keeps far-apart coordinates from overflowing the integers.
    // The result is in units, not thousandths.
    return std::hypot(static_cast<double>(a.X) - b.X, static_cast<double>(a.Z) - b.Z) / 1000;
}

double Length(const std::vector<Coord>& path)
{
    double length = 0;
    // Starting at the second point makes an empty path or a single point measure 0, with no
    // subtraction from an unsigned size.
    for (size_t i = 1; i < path.size(); ++i) {
        length += Distance(path[i - 1], path[i]);
    }
    return length;
}

/// Whether the segment passes through the open box, borders excluded.
bool CrossesBox(Coord a, Coord b, float minX, float minZ, float maxX, float maxZ)
{
    // Probes 1001 evenly spaced points, ends included, so a segment of 40 units is tested every
    // 0.04 units. The margin of 0.01 keeps a way that runs along the border from counting as a
    // crossing.
    for (int step = 0; step <= 1000; ++step) {
        const double t = step / 1000.0;
        const double x = (a.X + t * (b.X - a.X)) / 1000;
        const double z = (a.Z + t * (b.Z - a.Z)) / 1000;
        if (x > minX + 0.01 && x < maxX - 0.01 && z > minZ + 0.01 && z < maxZ - 0.01) {
            return true;
        }
    }
    return false;
}

// A wall from the bottom up to z = 40 between x = 30 and x = 40.
const test::GridNavMesh kWall{.rows = {
                                  "........",
                                  "........",
                                  "...#....",
                                  "...#....",
                                  "...#....",
                                  "...#....",
                              }};

TEST(NavigationPath, APathBendsRoundAWallAtItsCornersPulledInward)
{
    const auto finder = Finder(kWall);
    const std::vector<Coord> path = finder->Route(At(15, 5), At(55, 5), nullptr, false, false);

    // Four points are the least for this way: the source, a turn at each top corner and the
    // destination. The check is an assertion because front and back below need a path that isn't
    // empty.
    ASSERT_GE(path.size(), 4u) << testing::PrintToString(path);
    EXPECT_EQ(path.front(), At(15, 5));
    EXPECT_EQ(path.back(), At(55, 5));
    // It turns round the wall's top corners, each pulled half a unit inward along the edges that meet there, and
    // so is barely longer than the way along the wall itself.
    const auto nearCorner = [&](float x, float z) {
        // Half a unit is the pull itself; the extra 0.01 leaves room for coordinates cut to whole
        // thousandths.
        return std::ranges::any_of(path, [&](Coord c) { return Distance(c, At(x, z)) <= 0.51; });
    };
    EXPECT_TRUE(nearCorner(30, 40)) << testing::PrintToString(path);
    EXPECT_TRUE(nearCorner(40, 40)) << testing::PrintToString(path);
    // From (15, 5) to the corner (30, 40) is hypot(15, 35), about 38.08; twice that plus the
    // wall's width of 10 gives about 86.16. The path must be longer, since its turns stand off the
    // corners, but stay below about 94.77.
    const double alongTheWall = 2 * std::hypot(15.0, 35.0) + 10;
    EXPECT_GT(Length(path), alongTheWall);
    EXPECT_LT(Length(path), alongTheWall * 1.1);
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_FALSE(CrossesBox(path[i - 1], path[i], 30, 0, 40, 40)) << "segment " << i;
    }
}

// The funnel on edges given by hand, from the source at the origin: each edge's ends stand where its inflection
// points do, and the last edge is the point at the destination.
TEST(NavigationPath, AnEdgeSeenEdgeOnIsPassedOverAndCornersOnAFunnelSideNarrowIt)
{
    using Ends = std::pair<Coord, Coord>;
    struct Case
    {
        const char* What;
        std::vector<Ends> Edges;
        Coord To;
        std::vector<Coord> Way;
    };
    // Seen from the origin, the gate leaves a funnel between the directions (1, 1) on the left and
    // (1, -1) on the right.
    const Ends gate{{10, 10}, {10, -10}};
    // In the second case the edge from (20, 20) to (20, 0) keeps the left side and moves the right
    // side to the x axis. The next edge, (20, 40) to (30, 40), lies wholly left of the funnel, so
    // the way turns at (20, 20). From there (25, 60) is in sight, as the line passes z = 40 at x =
    // 22.5. The cases for the right side mirror those for the left.
    const std::vector<Case> cases{
        {"an edge on one ray from the source is passed over",
         {{{5, -5}, {5, 5}}, {{10, 0}, {20, 0}}, {{25, 1}, {25, 6}}},
         {30, 3},
         {{0, 0}, {30, 3}}},
        {"a corner on the left side narrows it, and the way turns there",
         {gate, {{20, 20}, {20, 0}}, {{20, 40}, {30, 40}}},
         {25, 60},
         {{0, 0}, {20, 20}, {25, 60}}},
        {"a corner on the right side narrows it, and the way turns there",
         {gate, {{20, 0}, {20, -20}}, {{20, -40}, {30, -40}}},
         {25, -60},
         {{0, 0}, {20, -20}, {25, -60}}},
        {"a destination on the left side is in sight", {gate, {{20, 20}, {20, 0}}}, {30, 30}, {{0, 0}, {30, 30}}},
        {"a destination on the right side is in sight", {gate, {{20, 0}, {20, -20}}}, {30, -30}, {{0, 0}, {30, -30}}},
        {"an edge beyond the left side but for its corner on it closes the funnel onto that side",
         {gate, {{20, 20}, {10, 30}}},
         {40, 20},
         {{0, 0}, {20, 20}, {40, 20}}},
        {"an edge beyond the right side but for its corner on it closes the funnel onto that side",
         {gate, {{20, -20}, {10, -30}}},
         {40, -20},
         {{0, 0}, {20, -20}, {40, -20}}},
    };
    for (const Case& c : cases) {
        // Sized in full at once, with one place more for the destination: portals keeps pointers
        // into this vector, and growing it would leave them dangling.
        std::vector<Geo::Edge> edges(c.Edges.size() + 1);
        std::vector<const Geo::Edge*> portals;
        for (size_t i = 0; i < c.Edges.size(); ++i) {
            edges[i].Vertice0 = edges[i].Inflect0 = c.Edges[i].first;
            edges[i].Vertice1 = edges[i].Inflect1 = c.Edges[i].second;
            portals.push_back(&edges[i]);
        }
        edges.back().SetPoint(c.To);
        portals.push_back(&edges.back());
        InflectingVertexCache cache;
        // The way already holds the source when the funnel starts, and the corners are appended to
        // it; so the expected ways begin with the origin.
        std::vector<Coord> way{{0, 0}};
        NaviMgr::FindWay(portals, way, 0, {0, 0}, c.To, cache);
        EXPECT_EQ(way, c.Way) << c.What;
    }
}

TEST(NavigationPath, PointsInOneTriangleOrInSightGoStraight)
{
    const auto finder = Finder(kWall);
    // Even when source and destination are one point, the answer has two entries, so callers can
    // tell it from the empty path of a failure. The last request runs above the wall's top at z =
    // 40, so it crosses many cells without a bend.
    EXPECT_THAT(finder->Route(At(1, 1), At(3, 2), nullptr, false, false), testing::ElementsAre(At(1, 1), At(3, 2)));
    EXPECT_THAT(finder->Route(At(2, 2), At(2, 2), nullptr, false, false), testing::ElementsAre(At(2, 2), At(2, 2)));
    EXPECT_THAT(finder->Route(At(5, 55), At(75, 52), nullptr, false, false),
                testing::ElementsAre(At(5, 55), At(75, 52)));
}

TEST(NavigationPath, ARegionSwitchedOffForcesADetourAndBackOnAllowsTheShortWay)
{
    // Type 1 is a channel through the wall; its setting is region 1.
    test::GridNavMesh mesh{.rows = {
                               "........",
                               "........",
                               "........",
                               "...#....",
                               "...1....",
                               "...#....",
                           }};
    // The position in this list is the region id that SetRegionState takes, so both regions 0 and
    // 1 exist and start open.
    mesh.typeSettings = {TriangleTypeSetting(0, true), TriangleTypeSetting(1, true)};
    const auto finder = Finder(mesh);
    const Coord from = At(15, 15);
    const Coord to = At(55, 15);

    const std::vector<Coord> shortWay = finder->Route(from, to, nullptr, false, false);
    EXPECT_THAT(shortWay, testing::ElementsAre(from, to));

    finder->SetRegionState(1, false);
    EXPECT_FALSE(finder->GetRegionState(1));
    const std::vector<Coord> detour = finder->Route(from, to, nullptr, false, false);
    ASSERT_GE(detour.size(), 3u);
    // The straight way is 40 long. Round the wall's corners at (30, 30) and (40, 30) it is at
    // least 2 * hypot(15, 15) + 10, about 52.4, which clears the margin of 10.
    EXPECT_GT(Length(detour), Length(shortWay) + 10);
    for (size_t i = 1; i < detour.size(); ++i) {
        EXPECT_FALSE(CrossesBox(detour[i - 1], detour[i], 30, 0, 40, 30)) << "segment " << i;
    }
    EXPECT_TRUE(finder->Route(At(35, 15), to, nullptr, false, false).empty()) << "a closed region holds no source";

    // Reopening must bring back exactly the two-point way, so the closed searches may leave
    // nothing behind that steers a later one.
    finder->SetRegionState(1, true);
    EXPECT_THAT(finder->Route(from, to, nullptr, false, false), testing::ElementsAre(from, to));
}

TEST(NavigationPath, RegionIdsOutsideTheSettingsReadAsOpenAndSwitchNothing)
{
    test::GridNavMesh mesh{.rows = {"..", "..", "7."}};
    // Id 0 has a setting, id 1 is a gap inside the list and the other ids tried lie before or
    // beyond it. Switching any of them off must be ignored without touching memory outside the
    // list.
    mesh.typeSettings = {TriangleTypeSetting(0, true), std::nullopt};
    const auto finder = Finder(mesh);
    for (const int id : {-1, 1, 2, 7, 99}) {
        finder->SetRegionState(id, false);
        EXPECT_TRUE(finder->GetRegionState(id)) << id;
    }
    // Type 7 has no setting: it is walked like any other.
    EXPECT_EQ(finder->Route(At(5, 5), At(15, 25), nullptr, false, false).size(), 2u);
}

TEST(NavigationPath, ADestinationOffTheMeshIsMovedInsideTheNearestOutlineWhenAsked)
{
    const auto finder = Finder(kWall);
    // The same source serves the requests below, so the differences between them come from the
    // destination and the last argument, which asks for the move to the nearest edge.
    const Coord from = At(15, 5);
    // In the wall, two units right of its left side.
    const Coord inWall = At(32, 20);
    EXPECT_TRUE(finder->Route(from, inWall, nullptr, false, false).empty());

    // The wall's left side at x = 30 is 2 away and its right side 8, so the destination goes to
    // (30, 20) and then half a unit into the mesh, to x = 29.5.
    const std::vector<Coord> path = finder->Route(from, inWall, nullptr, false, true);
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.back().X / 1000.0, 29.5, 0.01) << "half a unit inside the outline";
    EXPECT_NEAR(path.back().Z / 1000.0, 20, 0.01);

    // Nothing near: the point stays where it was, and there is no path.
    EXPECT_TRUE(finder->Route(from, At(500, 500), nullptr, false, true).empty());
    // A source off the mesh never has a path.
    EXPECT_TRUE(finder->Route(At(35, 20), At(15, 5), nullptr, false, true).empty());
}

TEST(NavigationPath, DisconnectedPointsRetryOnceTowardTheDestinationsNearestOutline)
{
    // Two pools split by a full wall.
    const test::GridNavMesh mesh{.rows = {
                                     "...#...",
                                     "...#...",
                                     "...#...",
                                 }};
    // The wall stands between x = 30 and x = 40. The destination at x = 41 is one unit from its
    // own pool's side and 11 from the other pool, so the nearest outline can't bring it within
    // reach.
    const auto finder = Finder(mesh);
    EXPECT_TRUE(finder->Route(At(5, 15), At(55, 15), nullptr, false, false).empty());
    // The retry moves the destination to the outline of its own pool, which is still out of reach.
    EXPECT_TRUE(finder->Route(At(5, 15), At(41, 15), nullptr, false, true).empty());
    // Points of one pool still find their way when asked to walk to the nearest edge.
    EXPECT_FALSE(finder->Route(At(5, 5), At(25, 25), nullptr, false, true).empty());
}

TEST(NavigationPath, AWorkerRequestNeedsAWorkerContextAndABusyContextAnswersAtOnce)
{
    const auto finder = Finder(kWall);
    // The expected error is announced before the request that raises it. A worker's request may
    // use neither a null context nor the main thread's, whose searches change the shared graph.
    test::ExpectError("多线程寻路必须提供ThreadContext对象!");
    EXPECT_TRUE(finder->Route(At(15, 5), At(55, 5), nullptr, true, false).empty());
    EXPECT_TRUE(finder->Route(At(15, 5), At(55, 5), finder->mainThreadContext(), true, false).empty());

    const std::unique_ptr<ThreadContext> worker = finder->CreateThreadContext(true);
    // Set by hand to look like a request still running on this context. The second request must
    // return empty instead of waiting, or this single-threaded test would hang here.
    worker->threadLock = 1;
    EXPECT_TRUE(finder->Route(At(15, 5), At(55, 5), worker.get(), true, false).empty());
    // Once released, the same context must give the main thread's answer, so the refused request
    // has left it usable.
    worker->threadLock = 0;
    EXPECT_EQ(finder->Route(At(15, 5), At(55, 5), worker.get(), true, false),
              finder->Route(At(15, 5), At(55, 5), nullptr, false, false));
}

// Single-threaded searches splice the shared graph and leave their weight points in it, and workers keep theirs in
// their contexts: none of that may change a later answer.
TEST(NavigationPath, ThreeWorkerThreadsFindExactlyTheMainThreadsPaths)
{
    const test::GridNavMesh sea = test::IslandSea(40, 30, 7);
    const std::unique_ptr<MeshCfg> cfg = Read(sea);
    const auto finder = NaviMgr::Create(0, 0, 800000, 600000, cfg.get(), 0, true);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0, 800);
    std::uniform_real_distribution<float> z(0, 600);
    std::vector<std::pair<Coord, Coord>> requests;
    // Draws until 400 pairs have both points on the mesh; a negative index means a point off it.
    // The empty settings mean that no region is treated as closed.
    while (requests.size() < 400) {
        const Coord a = At(x(random), z(random));
        const Coord b = At(x(random), z(random));
        if (finder->GetPolygonIndex(a, {}) >= 0 && finder->GetPolygonIndex(b, {}) >= 0) {
            requests.emplace_back(a, b);
        }
    }
    std::vector<std::vector<Coord>> expected;
    // Counts ways with a corner between source and destination. More than 100 of the 400 must
    // bend, or comparing threads would mostly compare straight lines.
    size_t bent = 0;
    for (const auto& [a, b] : requests) {
        expected.push_back(finder->Route(a, b, nullptr, false, false));
        bent += expected.back().size() > 2 ? 1 : 0;
    }
    EXPECT_GT(bent, requests.size() / 4) << "the islands must bend many of the paths";

    constexpr int kThreads = 3;
    std::vector<std::unique_ptr<ThreadContext>> contexts;
    for (int i = 0; i < kThreads; ++i) {
        // One context for each thread, made before any thread starts: a context carries the state
        // of a search and refuses a second request while it is busy.
        contexts.push_back(finder->CreateThreadContext(true));
    }
    // The outer vector has its full size before the threads start, and each thread appends to its
    // own entry, so the results need no lock.
    std::vector<std::vector<std::vector<Coord>>> found(kThreads);
    {
        // The threads join when this block ends, which is what makes reading found below free of
        // races.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is captured by value, because the loop changes it while the threads run.
            threads.emplace_back([&, i] {
                // Each thread walks the requests from another place, so that they run side by side.
                for (size_t k = 0; k < requests.size(); ++k) {
                    const auto& [a, b] = requests[(k + static_cast<size_t>(i) * 97) % requests.size()];
                    found[static_cast<size_t>(i)].push_back(
                        finder->Route(a, b, contexts[static_cast<size_t>(i)].get(), true, false));
                }
            });
        }
    }
    for (int i = 0; i < kThreads; ++i) {
        for (size_t k = 0; k < requests.size(); ++k) {
            // Undoes the shifted start: thread 2 at k = 300 asked request (300 + 194) % 400 = 94.
            // The shift here must stay the same as in the thread's loop.
            const size_t request = (k + static_cast<size_t>(i) * 97) % requests.size();
            ASSERT_EQ(found[static_cast<size_t>(i)][k], expected[request]) << "thread " << i << ", request " << request;
        }
    }
    // And the main thread still agrees with itself afterwards.
    for (size_t k = 0; k < requests.size(); k += 37) {
        // Takes every 37th request, 11 of the 400, as a sample after the workers have finished.
        EXPECT_EQ(finder->Route(requests[k].first, requests[k].second, nullptr, false, false), expected[k]);
    }
}

// The main thread's requests splice the shared graph and region switches change what searches read: workers that
// run meanwhile still see the mesh whole, with the region either open or closed.
TEST(NavigationPath, WorkersSearchWhileTheMainThreadSearchesAndSwitchesRegions)
{
    test::GridNavMesh mesh{.rows = {
                               "........",
                               "........",
                               "...#....",
                               "...1....",
                               "...#....",
                           }};
    mesh.typeSettings = {TriangleTypeSetting(0, true), TriangleTypeSetting(1, true)};
    const auto finder = Finder(mesh);
    // The first request runs straight through the channel at z = 15 while region 1 is open and has
    // to go over the wall when it is closed.
    const std::vector<std::pair<Coord, Coord>> requests = {
        {At(15, 15), At(55, 15)}, {At(5, 5), At(75, 45)}, {At(25, 25), At(45, 5)}, {At(15, 45), At(65, 15)}};
    // Both sets of answers are worked out before any worker starts, so the workers only read them.
    std::vector<std::vector<Coord>> open;
    std::vector<std::vector<Coord>> closed;
    for (const auto& [a, b] : requests) {
        open.push_back(finder->Route(a, b, nullptr, false, false));
    }
    finder->SetRegionState(1, false);
    for (const auto& [a, b] : requests) {
        closed.push_back(finder->Route(a, b, nullptr, false, false));
    }
    // If the switch didn't change this way, a worker that saw a half-made switch couldn't be told
    // from a correct one.
    ASSERT_NE(open[0], closed[0]);

    std::atomic<bool> stop = false;
    // Workers count their mismatches here and the main thread judges the total after they have
    // joined.
    std::atomic<int> wrong = 0;
    std::atomic<int> answered = 0;
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < 2; ++i) {
            workers.emplace_back([&] {
                const std::unique_ptr<ThreadContext> context = finder->CreateThreadContext(true);
                // The flag is read between full passes, so a worker finishes its four requests
                // before it leaves.
                while (!stop) {
                    for (size_t k = 0; k < requests.size(); ++k) {
                        const std::vector<Coord> path =
                            finder->Route(requests[k].first, requests[k].second, context.get(), true, false);
                        // Either whole answer is right, as the region may switch at any moment; a
                        // way that matches neither was found on a mixed state.
                        wrong += path != open[k] && path != closed[k] ? 1 : 0;
                        ++answered;
                    }
                }
            });
        }
        // Even rounds open the region and odd ones close it. The main thread alone switches it, so
        // its own answer must match the state it has just set, unlike the workers' answers.
        for (int round = 0; round < 200; ++round) {
            finder->SetRegionState(1, round % 2 == 0);
            const size_t k = static_cast<size_t>(round) % requests.size();
            const std::vector<Coord> path = finder->Route(requests[k].first, requests[k].second, nullptr, false, false);
            EXPECT_EQ(path, round % 2 == 0 ? open[k] : closed[k]);
        }
        // Let the workers have their say before they stop, however the machine schedules them.
        while (answered < 200) {
            std::this_thread::yield();
        }
        // Must be set inside the block: the workers are joined at its end and would otherwise
        // never leave their loop.
        stop = true;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NavigationPath, TheManagerAnswersInWorldPositionsAtTheOriginsHeight)
{
    const Bytes bytes = kWall.Bytes();
    // The stream is a view of the local bytes, which are declared before the manager and so
    // outlive it. Any other path yields a null stream.
    const MapStreamTable streams = [&](const std::string& path) -> TextStream {
        return path == "Map/NavMesh1.bytes" ? std::make_shared<const ByteSpan>(bytes) : nullptr;
    };
    // Of three threads two get a context of their own. Below, worker index 2 is answered and index
    // 3 is refused.
    MapNavigationManager manager("Map/NavMesh1.bytes", 3, streams);
    EXPECT_EQ(manager.ThreadContextCount(), 2u);
    const Vector3 origin(1000, 7, 2000);
    std::vector<Vector3> path{{1, 2, 3}};
    // The points are relative to the origin: x = 1 comes back as 1001 and z = 2 as 2002. Their
    // heights of 50 and -4 are ignored in favour of the origin's 7, and the old content of path is
    // replaced.
    manager.FindPathInThread({1, 50, 1}, {3, -4, 2}, path, origin, false, false, 0);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_FLOAT_EQ(path[0].x, 1001);
    EXPECT_FLOAT_EQ(path[0].y, 7);
    EXPECT_FLOAT_EQ(path[1].z, 2002);

    std::vector<Vector3> byWorker;
    manager.FindPathInThread({15, 0, 5}, {55, 0, 5}, byWorker, origin, true, false, 2);
    EXPECT_GE(byWorker.size(), 4u);
    test::ExpectError("多线程寻路必须提供ThreadContext对象!");
    // byWorker still holds the previous way, so finding it empty shows that a refused request
    // clears its output too.
    manager.FindPathInThread({15, 0, 5}, {55, 0, 5}, byWorker, origin, true, false, 3);
    EXPECT_TRUE(byWorker.empty()) << "thread 3 has no context";

    // After destruction, requests must still be answerable: no path, regions reading as open and
    // no list of region ids.
    manager.OnDestroy();
    manager.FindPathInThread({1, 0, 1}, {3, 0, 2}, path, origin, false, false, 0);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(manager.GetRegionState(0));
    EXPECT_EQ(manager.GetNavMeshRegionIDs({1, 0, 1}, 5), std::nullopt);
}

// The map loads the next map's mesh on its loading thread and destroys the last one's after switching: neither may
// change what the current mesh answers.
TEST(NavigationPath, EachMeshAnswersFromItsOwnVerticesWhateverOtherMeshesDo)
{
    const auto current = Finder(kWall);
    const std::vector<Coord> before = current->Route(At(15, 5), At(55, 5), nullptr, false, false);
    // The second mesh spans the same 80 units with other cells, so vertices mixed up between the
    // two would show in the repeated request.
    auto next = Finder(test::GridNavMesh{.rows = {"#.", ".#"}, .cellSize = 40});
    EXPECT_EQ(current->Route(At(15, 5), At(55, 5), nullptr, false, false), before);
    next->OnDestroy();
    next.reset();
    EXPECT_EQ(current->Route(At(15, 5), At(55, 5), nullptr, false, false), before);
    // (35, 45) lies above this mesh's wall but inside the other mesh's blocked top left cell, so
    // only its own vertices give a triangle here.
    EXPECT_GE(current->GetPolygonIndex(At(35, 45), {}), 0);
}

TEST(NavigationPath, RegionQueriesNameTheRegionsOfTheFile)
{
    test::GridNavMesh mesh{.rows = {"....", "....", "....", "...."}};
    mesh.regionRows = {{1, 5}, {3, 9}};
    const auto finder = Finder(mesh);
    // The lower part of the mesh answers 5 and the upper part 9. Off the mesh a single query gives
    // 0, whereas the query with a radius gives no list at all.
    EXPECT_EQ(finder->GetIntersectedRegionID(5, 5), 5);
    EXPECT_EQ(finder->GetIntersectedRegionID(5, 35), 9);
    EXPECT_EQ(finder->GetIntersectedRegionID(500, 35), 0);
    EXPECT_EQ(finder->GetIntersectedRegionIDs(15, 5, 3), std::vector<int32_t>{5});
    EXPECT_EQ(finder->GetIntersectedRegionIDs(15, 35, 3), std::vector<int32_t>{9});
    // The circle of radius 3 at z = 20 reaches from 17 to 23 and so touches both regions. The
    // comparison also fixes the order of the ids.
    EXPECT_EQ(finder->GetIntersectedRegionIDs(15, 20, 3), (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(finder->GetIntersectedRegionIDs(500, 500, 3), std::nullopt);
}

/// What a run of requests answered, folded into one number: for each request its corners and, where the two points
/// lie in different triangles, the ends of every edge the search crossed and the cost it found for the destination.
class Answers
{
public:
    void Add(const std::vector<Coord>& corners)
    {
        // The count goes in first, so an empty answer still changes the hash and corners can't
        // slip unnoticed from one request to the next.
        Fold(corners.size());
        for (const Coord c : corners) {
            Fold(static_cast<uint32_t>(c.X));
            Fold(static_cast<uint32_t>(c.Z));
        }
        if (corners.size() > 2) {
            ++Bent;
        }
    }
    void AddSearch(const ThreadContext& context)
    {
        // Reads what the latest search left in the context, so this has to run before that context
        // takes another request.
        Fold(context.tempEdgeBuffer.size());
        for (const Geo::Edge* edge : context.tempEdgeBuffer) {
            for (const Coord c : {edge->Vertice0, edge->Vertice1}) {
                Fold(static_cast<uint32_t>(c.X));
                Fold(static_cast<uint32_t>(c.Z));
            }
        }
        // The cast to a reference throws if the context holds another algorithm, so a wrong type
        // can't pass as a cost.
        const uint32_t cost = dynamic_cast<const VisibleAStar&>(*context.algorithm).Distance(Const::EndEdgeID);
        Fold(cost);
        Costs += cost;
        ++Searched;
    }

    uint64_t Hash = 14695981039346656037u;
    uint64_t Costs = 0;
    size_t Bent = 0;
    size_t Searched = 0;

private:
    void Fold(uint64_t v)
    {
        // This is 64-bit FNV-1a: each byte is xored in and the hash then multiplied. Taking the
        // low byte first by shifts makes the result independent of the machine's byte order.
        // Because each step builds on the last, the order of values counts, and a change here
        // would invalidate the recorded hashes.
        for (int i = 0; i < 8; ++i) {
            Hash = (Hash ^ ((v >> (8 * i)) & 0xff)) * 1099511628211u;
        }
    }
};

/// Asks the requests in order on one context and folds every answer.
Answers Ask(NaviMgr& finder, const std::vector<std::pair<Coord, Coord>>& requests, ThreadContext* context,
            bool toNearestEdge)
{
    Answers answers;
    const bool worker = context != nullptr;
    // With no context given, the search leaves its edges and costs in the finder's main context,
    // so that is where they are read from.
    const ThreadContext& asked = worker ? *context : *finder.mainThreadContext();
    for (const auto& [a, b] : requests) {
        answers.Add(finder.Route(a, b, context, worker, toNearestEdge));
        // The current settings are used, so a point in a closed region gets a negative index, just
        // as one off the mesh does.
        const auto settings = finder.triangleSettings();
        const int32_t from = finder.GetPolygonIndex(a, settings);
        const int32_t to = finder.GetPolygonIndex(b, settings);
        // Without these conditions the context could still hold an earlier request's search, which
        // would be folded a second time. A request to the nearest edge is left out because its
        // destination may have been moved from the triangle found here.
        if (!toNearestEdge && from >= 0 && to >= 0 && from != to) {
            answers.AddSearch(asked);
        }
    }
    return answers;
}

/// Requests between random points of the area, or only between points on the mesh.
std::vector<std::pair<Coord, Coord>> Requests(const NaviMgr& finder, int32_t width, int32_t height, size_t count,
                                              unsigned seed, bool onTheMesh)
{
    std::mt19937 random(seed);
    // The bounds are in thousandths and keep points at least one unit from the map's border.
    std::uniform_int_distribution<int32_t> x(1000, width - 1000);
    std::uniform_int_distribution<int32_t> z(1000, height - 1000);
    std::vector<std::pair<Coord, Coord>> requests;
    while (requests.size() < count) {
        const Coord a(x(random), z(random));
        const Coord b(x(random), z(random));
        // Closed regions count as mesh here because the settings are empty, so one list of
        // requests serves runs with a region open and closed. With onTheMesh set, the loop ends
        // only if the mesh can supply enough pairs.
        if (!onTheMesh || (finder.GetPolygonIndex(a, {}) >= 0 && finder.GetPolygonIndex(b, {}) >= 0)) {
            requests.emplace_back(a, b);
        }
    }
    return requests;
}

struct Recorded
{
    // An aggregate, so a test can give the figures in braces; the order is hash, costs, bent ways
    // and searches.
    uint64_t Hash;
    uint64_t Costs;
    size_t Bent;
    size_t Searched;
};

void ExpectRecorded(const Answers& answers, Recorded recorded, const char* what)
{
    // All four are compared even after a mismatch, which helps to place a change: equal costs with
    // a different hash point to other corners or crossed edges, while a different search count
    // means that other requests reached the search.
    EXPECT_EQ(answers.Hash, recorded.Hash) << what;
    EXPECT_EQ(answers.Costs, recorded.Costs) << what;
    EXPECT_EQ(answers.Bent, recorded.Bent) << what;
    EXPECT_EQ(answers.Searched, recorded.Searched) << what;
}

// The figures were recorded from the path finder as it stood before its graph was laid out in one block: every way,
// its crossed edges, its cost and its corners must stay exactly as they were. The main context's requests run in
// sequence, since each one's splice reorders the lists of neighbours that the next one reads.
TEST(NavigationPath, EveryWayItsCostAndItsCornersStayAsRecorded)
{
    {
        std::unique_ptr<MeshCfg> cfg;
        for (auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
            if (path.ends_with("/NavMesh1.bytes")) {
                cfg = MeshCfg::CreateFromBytes(bytes);
            }
        }
        ASSERT_NE(cfg, nullptr);
        // The width is used for both sides, so the sample map is taken to be square.
        const auto size = static_cast<int32_t>(cfg->mapWidth() * 1000);
        const auto finder = NaviMgr::Create(0, 0, size, size, cfg.get(), 0, true);
        const auto requests = Requests(*finder, size, size, 1500, 3, true);
        // The order of these runs matters. The first one reorders the neighbour lists, the worker
        // then reads them as they were left, and the second main run starts from there too. So the
        // hashes differ, and the summed costs fall by 20955 after the first run.
        ExpectRecorded(Ask(*finder, requests, nullptr, false), {12955009498914040208u, 1430063535, 1229, 1500},
                       "the sample sea, main context");
        const std::unique_ptr<ThreadContext> worker = finder->CreateThreadContext(true);
        ExpectRecorded(Ask(*finder, requests, worker.get(), false), {10915541259933911841u, 1430042580, 1229, 1500},
                       "the sample sea, a worker");
        ExpectRecorded(Ask(*finder, requests, nullptr, false), {14909402557502092252u, 1430042580, 1229, 1500},
                       "the sample sea, main context again");
    }
    {
        const test::GridNavMesh sea = test::IslandSea(40, 30, 7);
        const std::unique_ptr<MeshCfg> cfg = Read(sea);
        const auto finder = NaviMgr::Create(0, 0, 800000, 600000, cfg.get(), 0, true);
        const auto requests = Requests(*finder, 800000, 600000, 600, 11, true);
        ExpectRecorded(Ask(*finder, requests, nullptr, false), {1551900411819777000u, 227114711, 468, 600},
                       "islands, main context");
        const std::unique_ptr<ThreadContext> worker = finder->CreateThreadContext(true);
        ExpectRecorded(Ask(*finder, requests, worker.get(), false), {1551900411819777000u, 227114711, 468, 600},
                       "islands, a worker");
        // These points may lie off the mesh, so the requests exercise the move to the nearest
        // edge. Searches aren't folded in that mode, which is why costs and searches are recorded
        // as 0.
        const auto anywhere = Requests(*finder, 800000, 600000, 300, 12, false);
        ExpectRecorded(Ask(*finder, anywhere, nullptr, true), {15683531265856734364u, 0, 195, 0},
                       "islands, to the nearest edge");
        ExpectRecorded(Ask(*finder, anywhere, worker.get(), true), {15683531265856734364u, 0, 195, 0},
                       "islands, a worker to the edge");
    }
    {
        // A channel of its own type through a wall, and corridors one cell wide whose triangles have one or two
        // shared edges, switched off and on between runs.
        test::GridNavMesh mesh{.rows = {
                                   "..........",
                                   ".##.####..",
                                   ".#...1..#.",
                                   ".#.##.#.#.",
                                   "...#1.#...",
                                   ".###.##.#.",
                                   "..........",
                               }};
        mesh.typeSettings = {TriangleTypeSetting(0, true), TriangleTypeSetting(1, true)};
        const auto finder = Finder(mesh);
        // Ten by seven cells of 10 units give the bounds 100000 and 70000. The requests are drawn
        // once and reused for all five runs.
        const auto requests = Requests(*finder, 100000, 70000, 400, 5, true);
        const std::unique_ptr<ThreadContext> worker = finder->CreateThreadContext(true);
        ExpectRecorded(Ask(*finder, requests, nullptr, false), {339186077020152204u, 22234270, 327, 397},
                       "corridors, open");
        // 365 requests now reach the search instead of 397: the other 32 have a point in the
        // closed region.
        finder->SetRegionState(1, false);
        ExpectRecorded(Ask(*finder, requests, nullptr, false), {3338541771065895564u, 70888908256, 266, 365},
                       "corridors, closed");
        // The worker's context was made while the region was open, yet it must see the switch, as
        // the state belongs to the finder.
        ExpectRecorded(Ask(*finder, requests, worker.get(), false), {3338541771065895564u, 70888908256, 266, 365},
                       "corridors, closed, a worker");
        finder->SetRegionState(1, true);
        ExpectRecorded(Ask(*finder, requests, worker.get(), false), {339186077020152204u, 22234270, 327, 397},
                       "corridors, open, a worker");
        ExpectRecorded(Ask(*finder, requests, nullptr, false), {339186077020152204u, 22234270, 327, 397},
                       "corridors, open again");
    }
}

/// The graph's lists as its definition gives them, one vector a node: the model that the table of runs must match.
class ListModel
{
public:
    ListModel(const NavMesh& mesh, size_t nodes) : m_Mesh(mesh), m_Lists(nodes)
    {
        // Each edge of a triangle lists the triangle's other two edges, so one shared by two sound
        // triangles has up to four neighbours. Triangles are taken in mesh order, which matters
        // because lists are compared in sequence.
        for (const Geo::Triangle& t : mesh.triangles()) {
            for (int i = 0; i < 3; ++i) {
                if (Counts(t.GetEdgeID(i))) {
                    for (const int32_t p : Partners(t, i)) {
                        if (p >= 0) {
                            m_Lists[static_cast<size_t>(t.GetEdgeID(i))].push_back(p);
                        }
                    }
                }
            }
        }
    }
    // Splices a virtual node into a triangle. With edges 10, 11 and 12, the node lists all three,
    // and edge 10 drops 11 and 12 and takes the node instead, so a way that crosses this triangle
    // passes through the node.
    void Adjust(int32_t polygon, int32_t node)
    {
        const Geo::Triangle& t = m_Mesh.triangles()[static_cast<size_t>(polygon)];
        for (int i = 0; i < 3; ++i) {
            if (Counts(t.GetEdgeID(i))) {
                m_Lists[static_cast<size_t>(node)].push_back(t.GetEdgeID(i));
            }
        }
        // A second pass, so that the node's list is complete before any list is trimmed. The
        // difference shows when a damaged triangle names the virtual node as one of its own edges.
        for (int i = 0; i < 3; ++i) {
            if (Counts(t.GetEdgeID(i))) {
                const auto p = Partners(t, i);
                auto& list = m_Lists[static_cast<size_t>(t.GetEdgeID(i))];
                std::erase_if(list, [&](int32_t id) { return id == p[0] || id == p[1]; });
                list.push_back(node);
            }
        }
    }
    // Undoes a splice, but puts the partners back at the end. If edge 10 listed 11, 12, 20, 21, it
    // holds 20, 21 and the node while spliced, and 20, 21, 11, 12 afterwards. The same neighbours
    // in a new order are what the next search reads.
    void Revert(int32_t polygon)
    {
        const Geo::Triangle& t = m_Mesh.triangles()[static_cast<size_t>(polygon)];
        for (int i = 0; i < 3; ++i) {
            if (Counts(t.GetEdgeID(i))) {
                auto& list = m_Lists[static_cast<size_t>(t.GetEdgeID(i))];
                // Takes out both virtual nodes at once: when source and destination lie in
                // neighbouring triangles, their common edge lists both.
                std::erase_if(list, [](int32_t id) { return id == Const::StartEdgeID || id == Const::EndEdgeID; });
                for (const int32_t p : Partners(t, i)) {
                    if (p >= 0) {
                        list.push_back(p);
                    }
                }
            }
        }
        // Cleared after the loop, because a damaged triangle that names a virtual node has just
        // had partners added to that node's list.
        m_Lists[Const::StartEdgeID].clear();
        m_Lists[Const::EndEdgeID].clear();
    }
    /// The first node whose list the graph holds otherwise, or -1.
    int32_t Differs(const Matrix& graph) const
    {
        for (size_t n = 0; n < m_Lists.size(); ++n) {
            const auto run = graph.GetAdjacentEdgeIDs(static_cast<int32_t>(n));
            // Compares length and order as well as content, since the order of neighbours can
            // change which way a search finds.
            if (!std::ranges::equal(run, m_Lists[n])) {
                return static_cast<int32_t>(n);
            }
        }
        return -1;
    }

private:
    // Ids below zero or past the last node have no list. The sign is tested first, as a negative
    // id would turn into a huge unsigned one.
    bool Counts(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < m_Lists.size(); }
    std::array<int32_t, 2> Partners(const Geo::Triangle& t, int i) const
    {
        // The other two edges in cyclic order: for i = 1 these are edges 2 and 0. An id without a
        // list becomes -1, which callers skip and no list contains.
        const int32_t a = t.GetEdgeID((i + 1) % 3);
        const int32_t b = t.GetEdgeID((i + 2) % 3);
        return {Counts(a) ? a : -1, Counts(b) ? b : -1};
    }

    // Held by reference, so the mesh must outlive the model.
    const NavMesh& m_Mesh;
    std::vector<std::vector<int32_t>> m_Lists;
};

// The table keeps each node's run as the graph's lists would hold it through any splices, also for a damaged file's
// triangles that name one edge twice, name a virtual node, or share one edge among many, whose runs outgrow their
// room; and such a mesh is searched from both kinds of context.
TEST(NavigationPath, TheGraphsRunsHoldTheListsOfItsDefinitionThroughEverySplice)
{
    const test::GridNavMesh grid{.rows = {"....", ".#..", "....", "...."}};
    const Bytes good = grid.Bytes();
    const std::unique_ptr<MeshCfg> read = MeshCfg::CreateFromBytes(good);
    ASSERT_NE(read, nullptr);
    const std::vector<Geo::Triangle> triangles = read->GenTrianglesInRuntime();
    // The file's block of edge ids: the triangles' count, then three ids a triangle.
    std::vector<int32_t> block{static_cast<int32_t>(triangles.size())};
    for (const Geo::Triangle& t : triangles) {
        block.insert(block.end(), {t.mEdgeID0, t.mEdgeID1, t.mEdgeID2});
    }
    // Finds the block by its content instead of a fixed offset, so the test survives changes to
    // what is written before it. The comparison relies on the file holding the ids in the
    // machine's own byte order.
    const auto* found =
        std::search(good.data(), good.data() + good.size(), reinterpret_cast<const uint8_t*>(block.data()),
                    reinterpret_cast<const uint8_t*>(block.data() + block.size()));
    ASSERT_NE(found, good.data() + good.size());
    // The 4 skips the count at the head of the block, leaving the offset of the first triangle's
    // ids.
    const auto at = static_cast<size_t>(found - good.data()) + 4;
    const auto put = [&](Bytes& bytes, size_t triangle, int k, int32_t id) {
        // Three ids of 4 bytes make 12 a triangle, so id 2 of triangle 3 stands at + 36 + 8.
        // Copying bytes avoids writing an integer at an address that may be unaligned.
        std::memcpy(bytes.data() + at + 12 * triangle + 4 * static_cast<size_t>(k), &id, 4);
    };
    const int32_t shared = triangles[7].mEdgeID1 >= 2 ? triangles[7].mEdgeID1 : triangles[7].mEdgeID0;

    struct Case
    {
        const char* What;
        std::function<void(Bytes&)> Damage;
    };
    const std::vector<Case> cases{
        {"the file as written", [](Bytes&) {}},
        {"triangles that name one edge twice or three times",
         [&](Bytes& b) {
             put(b, 0, 1, triangles[0].mEdgeID0);
             put(b, 3, 1, triangles[3].mEdgeID0);
             put(b, 3, 2, triangles[3].mEdgeID0);
         }},
        {"one edge on many triangles",
         [&](Bytes& b) {
             // Eight more triangles name the same edge, and each can add two neighbours to its
             // list, up to 16 beyond what it had.
             for (size_t t = 8; t < 16; ++t) {
                 put(b, t, 0, shared);
             }
         }},
        {"triangles that name the virtual nodes",
         [&](Bytes& b) {
             put(b, 4, 0, Const::StartEdgeID);
             put(b, 5, 2, Const::EndEdgeID);
             put(b, 6, 1, Const::StartEdgeID);
         }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the damage doesn't add up.
        Bytes bytes = good;
        c.Damage(bytes);
        const std::unique_ptr<MeshCfg> cfg = MeshCfg::CreateFromBytes(bytes);
        ASSERT_NE(cfg, nullptr) << c.What;
        NavMesh mesh(0, 0, 40000, 40000, 0);
        mesh.InitInRuntime(*cfg);
        Matrix graph;
        graph.CreateMatrix(mesh);
        ListModel model(mesh, static_cast<size_t>(graph.GetAdjacentEdgeIDsLength()));
        // Checked before any splice, so that a later difference can be blamed on splicing and not
        // on how the table was built.
        ASSERT_EQ(model.Differs(graph), -1) << c.What;
        ThreadContext context;
        std::mt19937 random(21);
        const auto count = static_cast<int32_t>(mesh.triangles().size());
        // The graph isn't rebuilt between rounds, so reordering and any growth of the runs carry
        // on through all of them.
        for (int round = 0; round < 300; ++round) {
            const int32_t from = static_cast<int32_t>(random() % static_cast<unsigned>(count));
            const int32_t to = static_cast<int32_t>(random() % static_cast<unsigned>(count));
            // Two points in one triangle need no search, so both virtual nodes are never spliced
            // into the same triangle here.
            if (from == to) {
                continue;
            }
            // The model has to follow each call in the same sequence, source first both ways,
            // because every step appends to lists whose order is compared.
            graph.AdjustEdgeMartix(mesh, from, Const::StartEdgeID, context);
            model.Adjust(from, Const::StartEdgeID);
            graph.AdjustEdgeMartix(mesh, to, Const::EndEdgeID, context);
            model.Adjust(to, Const::EndEdgeID);
            ASSERT_EQ(model.Differs(graph), -1) << c.What << ", spliced in round " << round;
            graph.RevertEdgeMatrix(mesh, from, context);
            model.Revert(from);
            graph.RevertEdgeMatrix(mesh, to, context);
            model.Revert(to);
            ASSERT_EQ(model.Differs(graph), -1) << c.What << ", reverted in round " << round;
        }

        const auto finder = NaviMgr::Create(0, 0, 40000, 40000, cfg.get(), 0, true);
        const std::unique_ptr<ThreadContext> worker = finder->CreateThreadContext(true);
        const auto requests = Requests(*finder, 40000, 40000, 100, 22, true);
        size_t answered = 0;
        for (const auto& [a, b] : requests) {
            answered += finder->Route(a, b, nullptr, false, false).empty() ? 0 : 1;
            answered += finder->Route(a, b, worker.get(), true, false).empty() ? 0 : 1;
        }
        // Only the intact file has to answer all 200 requests, 100 on each context. With damaged
        // ids some may find no way; there the searches just have to come to an end.
        if (std::string_view(c.What) == "the file as written") {
            EXPECT_EQ(answered, 2 * requests.size());
        }
    }
}

} // namespace
} // namespace QEL::Map::Nav
