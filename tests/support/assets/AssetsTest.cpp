/*
 * Starts and stops the asset system around a test, and puts each change of content between a full
 * stop and a new start.
 */
#include "support/assets/AssetsTest.h"

#include "assets/Install.h"
#include "engine/platform/Folders.h"

namespace test {

using namespace QEL;

void StartAssets(EngineTest& test)
{
    AssetSystem::Install();
    test.Await(R::Init());
}

void StopAssets()
{
    R::Reset();
    Bundle::UnloadAll(false);
}

void AssetsTest::Bake(std::string_view yaml, const std::vector<std::string>& realFolders,
                      const PackagedContent::Extension& extend)
{
    // Must come before `emplace`, which destroys the earlier content and with it the folder that
    // the running system reads.
    StopAssets();
    m_Content.emplace(yaml, realFolders).Bake(extend);
    StartAssets(*this);
}

void AssetsTest::UseWholeContent()
{
    Folders::Set({WholeContentFolder(), Folders::Persistent(), Folders::Temporary()});
    RestartAssets();
}

void AssetsTest::RestartAssets()
{
    StopAssets();
    StartAssets(*this);
}

void AssetsTest::TearDown()
{
    CoreTest::TearDown();
    StopAssets();
}

} // namespace test
