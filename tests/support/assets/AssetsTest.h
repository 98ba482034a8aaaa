#pragma once

#include "assets/R.h"
#include "support/assets/PackagedContent.h"
#include "support/core/CoreTest.h"
#include "support/engine/ScopedFolders.h"

#include <optional>

namespace test {

/// Installs the asset system behind `ResourceMgr` and runs `R::Init` over the engine's read-only folder.
/// It ends with the engine, or with `StopAssets`.
void StartAssets(EngineTest& test);

/// Ends the asset system and closes every bundle, as the end of the process would.
void StopAssets();

/// A test on a fresh installation, which loads through the real asset system once it has chosen its content.
///
///     Bake("folder: Assets/Test\ntemplate Box: {size: 10}");
///     const Ref<Node> box = R::Load<Node>("Assets/Test/Box.prefab");
class AssetsTest : public CoreTest
{
public:
    /// Bakes `yaml` as the feature "test", along with the named folders of the real content, and starts `R` over it.
    /// The types that they name must be registered. Throws the baker's errors.
    void Bake(std::string_view yaml, const std::vector<std::string>& realFolders = {},
              const PackagedContent::Extension& extend = {});

    /// Starts `R` over all of content/. The suite must be named in `q7_tests_need_content`.
    void UseWholeContent();

    /// What a new process would find: the same folders, and nothing in memory.
    void RestartAssets();

protected:
    /// An override must call this one last.
    void TearDown() override;

private:
    ScopedFolders m_Installation;
    std::optional<PackagedContent> m_Content;
};

} // namespace test
