#pragma once

#include "base/object/Ptr.h"
#include "support/script/ScriptTest.h"

namespace Q7::ScriptCore {
class CameraConfig;
class CameraMgr;
} // namespace Q7::ScriptCore

namespace test {

/// A script test whose camera manager runs as a module over the content's camera settings, with the city's scene
/// settings in place. No mode runs yet.
class CameraTest : public ScriptTest
{
public:
    CameraTest();

protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr float kFrame = 1.0f / 30;
    Q7::ScriptCore::CameraMgr& Mgr;
    base::Ptr<Q7::ScriptCore::CameraConfig> Config;
};

} // namespace test
