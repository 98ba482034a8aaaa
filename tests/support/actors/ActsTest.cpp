/*
 * Lets act tests check order by text: each probe act appends its name to a shared trace as it
 * starts, updates and ends. Tests build probe data, group it into sets stored as resources, and
 * then start the act manager. Starting comes last, because the filter it hands over lists just the
 * sets added so far.
 */
#include "support/actors/ActsTest.h"

#include "actors/RegisterTypes.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSet.h"
#include "actors/effects/EffectManager.h"
#include "core/app/GameConfig.h"
#include "core/module/ModuleMgr.h"
#include "engine/reflect/Reflect.h"
#include "map/RegisterTypes.h"
#include "net/time/GameTime.h"

namespace test {

using namespace Q7::ScriptCore;
using base::New;
using base::Ptr;

std::vector<std::string> g_ActTrace;
std::function<void(const std::string& name)> g_OnProbeUpdate;

namespace {

class ProbeAct : public Act
{
public:
    void OnInit(ActSet&, const ActData& actData) override
    {
        // The pointer does not own the data, which must outlive the act; data of another type
        // would give null here.
        m_Data = dynamic_cast<const ProbeData*>(&actData);
        m_Updates = 0;
    }
    bool Start() override
    {
        // In the trace, "+a" is a start, "a" an update, "-a" a normal end and "~a" a cancelled
        // one.
        g_ActTrace.push_back("+" + m_Data->name);
        return m_Data->givesUp;
    }
    bool Update(const TimeDeltaInfo&) override
    {
        g_ActTrace.push_back(m_Data->name);
        // Calling an empty std::function throws, so the hook is optional. It runs after the trace
        // entry, so it sees this update already recorded.
        if (g_OnProbeUpdate) {
            g_OnProbeUpdate(m_Data->name);
        }
        if (m_Data->hits && m_Updates == 0) {
            ActHelper::OnHitTarget(*BindActSet, CommonInfo().id, 7, ActResultType::Success);
        }
        // With updates = 2 the first call returns false and the second true; 0 and 1 both return
        // true at once.
        return ++m_Updates >= m_Data->updates;
    }
    void OnEnd(bool isCancel) override
    {
        g_ActTrace.push_back((isCancel ? "~" : "-") + m_Data->name);
        Act::OnEnd(isCancel);
    }

private:
    const ProbeData* m_Data = nullptr;
    int m_Updates = 0;
};

} // namespace

const ActKind* ProbeData::GetActType() const
{
    return &ActKindOf<ProbeAct>("ProbeAct");
}

Ptr<ProbeData> Probe(std::string name, float time, int updates)
{
    const Ptr<ProbeData> data = New<ProbeData>();
    data->name = std::move(name);
    data->trigger.time = time;
    data->updates = updates;
    return data;
}

Ptr<ProbeData> OnHit(std::string name, int updates)
{
    const Ptr<ProbeData> data = Probe(std::move(name), 0, updates);
    data->trigger.triggerType = ActTriggerType::Event;
    data->trigger.eventType = ActEventTriggerType::SkillHit;
    return data;
}

ActsTest::ActsTest()
{
    QEL::Map::RegisterTypes();
    RegisterActorTypes();
    // These globals outlive a fixture, so an earlier test's trace or hook, with whatever it
    // captured, would otherwise leak into this one.
    g_ActTrace.clear();
    g_OnProbeUpdate = nullptr;
    QEL::ModuleMgr::I().Register(QEL::GameTime::I());
    QEL::ModuleMgr::I().Register(EffectManager::I());
}

base::Ref<engine::Node> ActsTest::AddTemplate(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // Names the node after the file without folder or extension: "Assets/X/Fire.prefab" has its
    // slash at 8 and dot at 13, so 4 characters, "Fire", are taken.
    const Ptr<engine::Node> model = New<engine::Node>(path.substr(slash + 1, path.find_last_of('.') - slash - 1));
    Resources->Add(path, model);
    return model.Get();
}

Ptr<ActSetData> ActsTest::AddSet(const std::string& name, std::vector<Ptr<ActData>> acts)
{
    const Ptr<ActSetData> data = New<ActSetData>();
    data->Name = name;
    data->actDataList = std::move(acts);
    const std::string path = "Assets/Q7/Res/Act/" + name + ".asset";
    Resources->Add(path, data);
    m_Paths.push_back(path);
    return data;
}

void ActsTest::StartActs()
{
    const Ptr<ActAssetFilter> filter = New<ActAssetFilter>();
    for (const std::string& path : m_Paths) {
        filter->assets.push_back({path, false});
    }
    Resources->Add(QEL::GameConfig::ResRoot + std::string(ActMgr::AssetFilterPath), filter);
    ActMgr::Init();
}

void ActsTest::TearDown()
{
    ActMgr::DeInit();
    EffectManager::I().DeInit();
    CoreTest::TearDown();
}

} // namespace test
