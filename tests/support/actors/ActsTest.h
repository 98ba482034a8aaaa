#pragma once

#include "actors/acts/Act.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/ActSetData.h"
#include "support/core/CoreTest.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

/// What the probe acts did, in order: "+name" at the start, "name" for each update, "-name" or "~name" at a natural
/// or a cancelled end.
extern std::vector<std::string> g_ActTrace;
/// Runs at each update of a probe act, when set.
extern std::function<void(const std::string& name)> g_OnProbeUpdate;

/// An act datum whose act traces its life and finishes after `updates` updates, or at once when `givesUp`.
class ProbeData : public Q7::ScriptCore::ActData
{
public:
    std::string name;
    int updates = 1;
    bool givesUp = false;
    /// Reported as a hit at the first update.
    bool hits = false;

    const Q7::ScriptCore::ActKind* GetActType() const override;
};

/// A datum of the probe kind, with a timed or an event trigger.
base::Ptr<ProbeData> Probe(std::string name, float time = 0, int updates = 1);
base::Ptr<ProbeData> OnHit(std::string name, int updates = 1);

/// A test of act sets: the act manager plays sets that the test puts behind the resource facade. The server clock
/// and the effect manager run as modules.
class ActsTest : public CoreTest
{
public:
    ActsTest();

    /// A template of an effect or a model: an empty node of that name, behind the resource facade at `path`.
    base::Ref<engine::Node> AddTemplate(const std::string& path);

    /// Makes a set of these data known under its name; call before `StartActs`.
    base::Ptr<Q7::ScriptCore::ActSetData> AddSet(const std::string& name,
                                                 std::vector<base::Ptr<Q7::ScriptCore::ActData>> acts);
    void StartActs();

protected:
    void TearDown() override;

private:
    std::vector<std::string> m_Paths;
};

} // namespace test
