#include "sandbox/city/CityService.h"

#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "config/tables/constants.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/city.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/messages/queue.h"
#include "protocol/messages/story.h"
#include "sandbox/Sandbox.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/city/StartingCity.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Board.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Decrees.h"
#include "sandbox/city/rules/Functions.h"
#include "sandbox/city/rules/Gathering.h"
#include "sandbox/city/rules/Guides.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Meals.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/city/rules/Quests.h"
#include "sandbox/city/rules/Stories.h"
#include "sandbox/city/rules/Visits.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/time/ServerClock.h"

namespace sandbox {
namespace {

constexpr int64_t kSaveInterval = 30'000;

void Advance(City& city)
{
    for (const auto tick : {construction::Tick, gathering::Tick, visits::Tick, day::Tick, meals::Tick, jobs::Tick,
                            buffs::Tick, morale::Tick, board::Tick, quests::Tick, functions::Tick}) {
        tick(city);
    }
    city.LastSeenAt = city.Now();
}

// Buildings come first, because a worker is born on the hall.
void SendUnits(const City& city)
{
    cspb::OnlineCitySceneNtf scene;
    scene.scheduleState = day::ScheduleState(city);
    scene.workerSysInfo = morale::Current(city);
    scene.workerEatingInfo = meals::Current(city);
    for (const Building& building : city.Buildings) {
        scene.units.push_back(wire::Unit(city, building));
    }
    for (const GatherGroup& group : city.Groups) {
        for (const GatherPoint& point : group.Points) {
            scene.units.push_back(wire::Unit(city, group, point));
        }
    }
    for (const Spot& spot : city.Spots) {
        scene.units.push_back(wire::Unit(city, spot));
    }
    for (const Worker& worker : city.Workers) {
        scene.units.push_back(wire::Unit(city, worker));
    }
    city.Send(scene);
}

void SendSnapshot(City& city)
{
    cspb::OnlineAssetNtf assets;
    for (const auto& [id, total] : city.Assets) {
        assets.assets.push_back(wire::Asset(id, total));
    }
    city.Send(cspb::PlatformNtf());
    city.Send(assets);
    SendUnits(city);
    gathering::SendUnderWay(city);
    visits::SendUnderWay(city);
    jobs::SendAllotments(city);
    meals::SendKitchen(city);
    guides::SendProgress(city, true);
    construction::SendQueue(city);
    buffs::SendAll(city);
    day::SendClock(city);
    functions::SendAll(city);
    quests::SendChapter(city);
    stories::SendAll(city);
    morale::SendComments(city);
    board::SendAll(city);
    city.Send(cspb::PlayerOnlineEndNtf());

    // The client has no handler for these until the snapshot has ended.
    decrees::SendAll(city);
    morale::SendHunger(city);
}

void CatchUp(City& city, int64_t absence)
{
    const std::map<int64_t, int64_t> before = city.Assets;
    Advance(city);
    const auto& tuning = city.Set<XCfg::ConstCity>();
    if (absence < tuning.OfflineMinTime()) {
        return;
    }
    std::vector<XCfg::AssetAdd> gains;
    for (const auto& [id, had] : before) {
        if (city.AmountOf(id) > had) {
            gains.push_back({id, city.AmountOf(id) - had});
        }
    }
    cspb::WorkerOfflineSettleNtf report;
    report.assets = wire::Amounts(gains);
    report.settleTime = static_cast<int>(std::min<int64_t>(absence, tuning.WorkerOfflineMaxSettleTime()));
    city.Send(report);
}

void OnCommand(City& city, const cspb::GMReq& request)
{
    const std::vector<std::string>& words = request.args;
    cspb::GMAck answer;
    if (words.size() == 3 && words[0] == "addasset") {
        city.Give({{ParseOr<int64_t>(words[1], 0), ParseOr<int64_t>(words[2], 0)}});
    } else {
        answer.errMsg = "the sandbox knows only: addasset ID AMOUNT";
    }
    city.Send(answer);
}

// The sample content has one scene, so the voyage ends where it began.
void OnSailOn(City& city, const cspb::GotoNextSceneReq&)
{
    cspb::CitySceneNtf scene;
    scene.citySceneCfgID = LoginService::kCitySceneId;
    city.Send(scene);
}

} // namespace

CityService::CityService(Sandbox& sandbox)
    : m_Sandbox(sandbox), m_Tables(Cfg::FolderSource(sandbox.Options().ContentFolder))
{
    sandbox.Get<LoginService>().Greetings.push_back([this](Session& session) { Greet(Open(session.PlayerId)); });
    sandbox.Game().OnTick([this] { Tick(); });
    AddRoutes();
}

CityService::~CityService()
{
    Guarded([this] { SaveAll(); });
}

template <class Request>
void CityService::Route(void (*rule)(City&, const Request&))
{
    m_Sandbox.Game().On<Request>([this, rule](Session& session, const Request& request) {
        if (session.PlayerId != 0) {
            rule(Open(session.PlayerId), request);
        }
    });
}

void CityService::AddRoutes()
{
    const auto route = [this](auto... rules) { (Route(rules), ...); };
    route(construction::OnCreate, construction::OnUpgrade, construction::OnBuilderArrived, construction::OnSpeedUp);
    route(gathering::OnStart, gathering::OnResume, gathering::OnArrive, gathering::OnCancel);
    route(visits::OnSetOut, visits::OnArrive, visits::OnFishingEnded);
    route(jobs::OnAllot, jobs::OnPropose, jobs::OnAcceptProposal);
    route(meals::OnServe, meals::OnAskKitchen, meals::OnCook, meals::OnSetAutoCook, meals::OnSetRation);
    route(morale::OnAskHistory, morale::OnReadComments, decrees::OnPublish);
    route(board::OnAccept, board::OnRefuse, board::OnCollect);
    route(guides::OnStart, guides::OnStep, guides::OnFinish, stories::OnChoose);
    route(quests::OnDraw, quests::OnDrawChapter, functions::OnShown);
    route(OnCommand, OnSailOn);
}

void CityService::ForEachCity(const std::function<void(City&)>& action)
{
    m_Sandbox.Game().Run([&] {
        for (auto& [playerId, city] : m_Cities) {
            action(city);
        }
    });
}

City& CityService::Open(int64_t playerId)
{
    const auto [entry, isNew] = m_Cities.try_emplace(playerId, playerId, m_Sandbox, m_Tables);
    City& city = entry->second;
    if (!isNew) {
        return city;
    }
    if (std::optional<CityState> saved = LoadCity(PathOf(city))) {
        static_cast<CityState&>(city) = std::move(*saved);
    } else {
        city.IsMuted = true;
        FoundCity(city);
        if (OnFounded) {
            OnFounded(city);
        }
        city.IsMuted = false;
    }
    return city;
}

std::string CityService::PathOf(const City& city) const
{
    return Path::Combine(m_Sandbox.DataFolder(), Format("city-{0}.json", city.PlayerId));
}

void CityService::Greet(City& city)
{
    const int64_t absence = city.Now() - city.LastSeenAt;
    city.DayBeganAt += absence;
    SendSnapshot(city);
    CatchUp(city, absence);
}

void CityService::Tick()
{
    m_Sandbox.Game().ForEachSession([this](const Session& session) {
        if (session.PlayerId != 0) {
            Advance(Open(session.PlayerId));
        }
    });
    if (m_Sandbox.Time().UnixMilliseconds() >= m_LastSaveAt + kSaveInterval) {
        SaveAll();
    }
}

void CityService::SaveAll()
{
    m_LastSaveAt = m_Sandbox.Time().UnixMilliseconds();
    for (const auto& [playerId, city] : m_Cities) {
        SaveCity(PathOf(city), city);
    }
}

} // namespace sandbox
