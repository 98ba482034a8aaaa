#pragma once

#include "support/ui/WindowTest.h"

namespace test {

/// A window test over the script core's content, with its types registered.
///
///     StartScript();
///     QEL::ModuleMgr::I().Register(Q7::ScriptCore::CameraMgr::I());
class ScriptTest : public WindowTest
{
public:
    ScriptTest();

    /// Bakes `yaml` beside the script core's content and the named folders.
    void StartScript(std::string_view yaml = {}, std::vector<std::string> realFolders = {});
};

} // namespace test
