/*
 * Registers the script types on construction, and starts the UI with the script folder added to
 * the caller's.
 */
#include "support/script/ScriptTest.h"

#include "script/RegisterTypes.h"

namespace test {

ScriptTest::ScriptTest()
{
    Q7::ScriptCore::RegisterTypes();
}

void ScriptTest::StartScript(std::string_view yaml, std::vector<std::string> realFolders)
{
    realFolders.emplace_back("script");
    StartUi(yaml, std::move(realFolders));
}

} // namespace test
