/*
 * Checks what a sandbox keeps in its data folder and how the server clock counts. The sandbox
 * tests compare ports, public keys and folders, and object lifetimes drive them: destroying a
 * sandbox frees its ports and removes a folder that it was not given. The clock test moves a
 * manual device clock by hand, so its sum is exact.
 */
#include "sandbox/Sandbox.h"

#include "base/files/Directory.h"
#include "base/files/TemporaryFolder.h"
#include "base/time/Clock.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/time/ServerClock.h"

#include <gmock/gmock.h>

namespace sandbox {
namespace {

TEST(Sandbox, EachHasItsOwnPortsAndKeyAndKeepsOnlyAFolderThatItWasGiven)
{
    const TemporaryFolder home;
    std::string scratch;
    {
        const Sandbox kept({.DataFolder = home / "data"});
        const Sandbox passing;
        // Kept outside the block, because the folder is looked for again once both sandboxes are
        // destroyed.
        scratch = passing.DataFolder();
        EXPECT_TRUE(Directory::Exists(scratch));
        EXPECT_NE(kept.Game().Port(), passing.Game().Port());
        EXPECT_NE(kept.Http().Port(), passing.Http().Port());
        EXPECT_NE(kept.Game().PublicKey(), passing.Game().PublicKey());
        EXPECT_EQ(kept.Game().PublicKey().size(), 243u);
    }
    EXPECT_TRUE(Directory::Exists(home / "data"));
    EXPECT_FALSE(Directory::Exists(scratch));
}

TEST(Sandbox, TakesTheKeptPortsAgainWhereTheyAreFreeAndOthersWhereTheyAreTaken)
{
    const TemporaryFolder home;
    int gamePort = 0;
    int httpPort = 0;
    std::string key;
    {
        const Sandbox first({.DataFolder = home / "data"});
        gamePort = first.Game().Port();
        httpPort = first.Http().Port();
        key = first.Game().PublicKey();
    }
    const Sandbox again({.DataFolder = home / "data"});
    EXPECT_EQ(again.Game().Port(), gamePort);
    EXPECT_EQ(again.Http().Port(), httpPort);
    EXPECT_EQ(again.Game().PublicKey(), key);

    // `again` is still alive and holds the kept ports, so this one must take others, though the
    // same folder gives it the same key.
    const Sandbox beside({.DataFolder = home / "data"});
    EXPECT_NE(beside.Game().Port(), gamePort);
    EXPECT_NE(beside.Http().Port(), httpPort);
    EXPECT_EQ(beside.Game().PublicKey(), key);
}

TEST(ServerClock, FollowsTheDeviceFromWhereItWasSetAndAtItsOwnSpeed)
{
    ManualClock device;
    ServerClock server;
    EXPECT_EQ(server.UnixMilliseconds(), Clock::UnixMilliseconds());

    server.SetUnixMilliseconds(5000);
    device.AdvanceSeconds(1);
    server.SetSpeed(10);
    device.AdvanceSeconds(2);
    // This step is not multiplied by the speed: 5000 + 1000 × 1 + 2000 × 10 + 500 = 26500.
    server.Advance(TimeSpan::FromSeconds(0.5));
    EXPECT_EQ(server.UnixMilliseconds(), 26'500);
}

} // namespace
} // namespace sandbox
