/*
 * Sets up the camera manager for each test: script content first, then the manager as a module,
 * then freshly read settings, whose scene part goes to the manager.
 */
#include "support/script/CameraTest.h"

#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"

namespace test {

CameraTest::CameraTest(std::string_view yaml) : Mgr(Q7::ScriptCore::CameraMgr::I()), m_Yaml(yaml) {}

void CameraTest::SetUp()
{
    StartScript(m_Yaml);
    // Read afresh for each test, which may change it.
    QEL::SingletonConfig<Q7::ScriptCore::CameraConfig>::Set(nullptr);
    QEL::ModuleMgr::I().Register(Mgr);
    Config = QEL::SingletonConfig<Q7::ScriptCore::CameraConfig>::I();
    Mgr.SetSceneCamera(Config->Scene);
}

void CameraTest::TearDown()
{
    // The manager is not owned by the fixture, so it must not stay registered.
    QEL::ModuleMgr::I().UnRegister(Mgr);
    ScriptTest::TearDown();
}

} // namespace test
