#pragma once

#include "base/object/Ptr.h"
#include "support/script/ScriptTest.h"

#include <string>
#include <string_view>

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
    /// `yaml` is baked beside the script core's content.
    explicit CameraTest(std::string_view yaml = {});

protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr float kFrame = 1.0f / 30;
    Q7::ScriptCore::CameraMgr& Mgr;
    base::Ptr<Q7::ScriptCore::CameraConfig> Config;

private:
    std::string m_Yaml;
};

} // namespace test
