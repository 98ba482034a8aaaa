#include "sandbox/city/CityService.h"

#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/errors.h"
#include "config/tables/weather.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "protocol/messages/exploration.h"
#include "protocol/messages/login.h"
#include "protocol/messages/mini_game.h"
#include "protocol/messages/player.h"
#include "protocol/messages/queue.h"
#include "protocol/messages/story.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/city/StartingCity.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Board.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Decrees.h"
#include "sandbox/city/rules/Exploration.h"
#include "sandbox/city/rules/Functions.h"
#include "sandbox/city/rules/Gathering.h"
#include "sandbox/city/rules/Guides.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Meals.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/city/rules/Quests.h"
#include "sandbox/city/rules/Stories.h"
#include "sandbox/city/rules/Storms.h"
#include "sandbox/city/rules/Visits.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/services/PanicService.h"
#include "sandbox/time/ServerClock.h"

#include <cmath>
#include <utility>

namespace sandbox {
namespace {

/// How long the mark of when a player was last seen may lag in the file.
constexpr int64_t kSeenInterval = 30'000;

void Advance(City& city)
{
    for (const auto tick :
         {construction::Tick, exploration::Tick, gathering::Tick, visits::Tick, day::Tick, meals::Tick, jobs::Tick,
          buffs::Tick, morale::Tick, board::Tick, quests::Tick, functions::Tick, storms::Tick}) {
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
    construction::SendQueues(city);
    buffs::SendAll(city);
    day::SendClock(city);
    // The sample's sky stays fair.
    cspb::WeatherNtf weather;
    weather.weather = XCfg::WeatherType::WeatherTypeSunny;
    city.Send(weather);
    functions::SendAll(city);
    quests::SendChapter(city);
    stories::SendAll(city);
    morale::SendComments(city);
    board::SendAll(city);
    exploration::SendOnline(city);
    storms::SendOnline(city);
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

// Amounts of assets, as pairs of words: id, then amount.
std::optional<std::vector<XCfg::AssetAdd>> AssetsIn(const std::vector<std::string>& words)
{
    if (words.size() < 3 || words.size() % 2 == 0) {
        return std::nullopt;
    }
    std::vector<XCfg::AssetAdd> assets;
    for (size_t word = 1; word + 1 < words.size(); word += 2) {
        const std::optional<int64_t> id = TryParse<int64_t>(words[word]);
        const std::optional<int64_t> amount = TryParse<int64_t>(words[word + 1]);
        if (!id || !amount) {
            return std::nullopt;
        }
        assets.push_back({*id, *amount});
    }
    return assets;
}

// Gives the assets and shows them in the reward box.
void SendRewards(City& city, const std::vector<XCfg::AssetAdd>& rewards)
{
    city.Give(rewards);
    cspb::RewardsNtf box;
    box.showType = cspb::RewardShowType::RewardShowTypeBox;
    for (const XCfg::AssetAdd& reward : rewards) {
        Ptr<cspb::IDVal> asset = New<cspb::IDVal>();
        asset->id = reward.Id;
        asset->val = reward.Val;
        box.rewards.push_back(std::move(asset));
    }
    city.Send(box);
}

// The commands that "help" lists, one a line: name, the arguments as "name:kind", and "group/text" to show.
constexpr const char* kHelp = "addasset|id:int num:int|资源/加资源\n"
                              "reward|id:int num:int|资源/发奖励\n"
                              "tip|id:int|提示/服务器提示\n"
                              "panic|text:string|服务器/服务器报错\n"
                              "addworker|num:int|工人/加工人\n"
                              "leaveworker|num:int|工人/送走工人\n"
                              "changeworkerstate|state:int|工人/改变作息\n"
                              "buildlv|id:int level:int|建筑/设等级\n"
                              "storm|id:int|风暴/风暴事件";

// The deckhands of the worker table, whom the panel's new workers are.
constexpr int kNewWorkerKind = 19320001;

/// Sets the first building of a kind to a level that its table lists; answers what went wrong, or nothing.
std::string SetBuildingLevel(City& city, int kind, int level)
{
    const auto found = std::ranges::find(city.Buildings, kind, &Building::Kind);
    if (found == city.Buildings.end() || !found->IsFinished) {
        return Format("the city has no finished building {0}", kind);
    }
    if (!city.Rows<XCfg::BuildingLevel>().GroupByBuildingIDLevel(kind, level)) {
        return Format("building {0} has no level {1}", kind, level);
    }
    found->Level = level;
    cspb::UpgradeBuildingFinishNtf upgraded;
    upgraded.buildingID = found->Id;
    upgraded.level = level;
    city.Send(upgraded);
    buffs::SendAll(city);
    return {};
}

void OnCommand(City& city, const cspb::GMReq& request, const std::string& robotToken)
{
    const std::vector<std::string>& words = request.args;
    const std::string command = words.empty() ? "" : words[0];
    cspb::GMAck answer;
    if (command == "help") {
        answer.strRet = kHelp;
    } else if (command == "addasset" && words.size() == 3) {
        city.Give({{ParseOr<int64_t>(words[1], 0), ParseOr<int64_t>(words[2], 0)}});
    } else if (const auto rewards = command == "reward" ? AssetsIn(words) : std::nullopt) {
        SendRewards(city, *rewards);
    } else if (const auto tip = command == "tip" && words.size() == 2 ? TryParse<int>(words[1]) : std::nullopt) {
        cspb::TipNtf ntf;
        ntf.messageID = *tip;
        city.Send(ntf);
    } else if (const auto count = command == "addworker" && words.size() == 2 ? TryParse<int>(words[1]) : std::nullopt;
               count && *count >= 1) {
        for (int i = 0; i < *count; ++i) {
            jobs::Welcome(city, jobs::Recruit(city, kNewWorkerKind));
        }
    } else if (const auto leaving =
                   command == "leaveworker" && words.size() == 2 ? TryParse<int>(words[1]) : std::nullopt;
               leaving && *leaving >= 1) {
        answer.strRet = Format("{0} left", jobs::Dismiss(city, *leaving));
    } else if (const auto state =
                   command == "changeworkerstate" && words.size() == 2 ? TryParse<int>(words[1]) : std::nullopt;
               state && *state >= 0 && *state <= 4) {
        day::SkipTo(city, *state);
    } else if (const auto kind = command == "buildlv" && words.size() == 3 ? TryParse<int>(words[1]) : std::nullopt;
               kind && TryParse<int>(words[2])) {
        answer.errMsg = SetBuildingLevel(city, *kind, *TryParse<int>(words[2]));
    } else if (const auto storm = command == "storm" && words.size() == 2 ? TryParse<int>(words[1]) : std::nullopt) {
        if (!storms::Begin(city, *storm)) {
            answer.errMsg = Format("no storm trigger {0}", *storm);
        }
    } else if (command == "panic" && words.size() >= 2) {
        cspb::ServerPanicNtf panic;
        for (size_t word = 1; word < words.size(); ++word) {
            panic.errorMsg += (word > 1 ? " " : "") + words[word];
        }
        panic.ddToken = robotToken;
        city.Send(panic);
    } else {
        answer.errMsg =
            "the sandbox knows only: addasset ID AMOUNT; reward ID AMOUNT [ID AMOUNT...]; tip ID; panic TEXT; "
            "addworker COUNT; leaveworker COUNT; changeworkerstate 0-4; buildlv BUILDING LEVEL; storm ID";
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
    LoginService& login = sandbox.Get<LoginService>();
    // Only a player who may come in has a city founded.
    login.Checks.push_back([this](const cspb::LoginReq& request, cspb::LoginAck& answer) {
        if (answer.errCode == 0 &&
            m_Sandbox.Get<AccountService>().IsGameToken(request.accountToken, request.playerID) &&
            !Open(request.playerID)) {
            answer.errCode = m_Tables.Set<XCfg::ErrCode>().ErrCodeLoadPlayerFail();
        }
    });
    login.Greetings.push_back([this](Session& session) {
        if (City* city = Open(session.PlayerId)) {
            Greet(*city);
        }
    });
    sandbox.Game().OnTick([this] { Tick(); });
    AddRoutes();
}

CityService::~CityService()
{
    Guarded([this] { KeepAll(true); });
}

template <class Request>
void CityService::Route(void (*rule)(City&, const Request&))
{
    m_Sandbox.Game().On<Request>([this, rule](Session& session, const Request& request) {
        if (City* city = session.PlayerId != 0 ? Open(session.PlayerId) : nullptr) {
            KeepSchedule(*city);
            rule(*city, request);
            Keep(*city);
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
    route(morale::OnAskHistory, morale::OnReadComments, morale::OnReadReport, decrees::OnPublish);
    route(board::OnAccept, board::OnRefuse, board::OnCollect);
    route(guides::OnStart, guides::OnStep, guides::OnFinish, stories::OnChoose);
    route(quests::OnDraw, quests::OnDrawChapter, functions::OnShown);
    route(exploration::OnAskMap, exploration::OnSaveCrew, exploration::OnProposeCrew, exploration::OnStart);
    route(exploration::OnComeBack, exploration::OnSetAutoStation, exploration::OnAskResearch);
    route(storms::OnDrawQuestAll, storms::OnFinish);
    route(OnSailOn);
    m_Sandbox.Game().On<cspb::GMReq>([this](Session& session, const cspb::GMReq& request) {
        if (City* city = session.PlayerId != 0 ? Open(session.PlayerId) : nullptr) {
            KeepSchedule(*city);
            OnCommand(*city, request, m_Sandbox.Get<PanicService>().RobotToken);
            Keep(*city);
        }
    });
}

void CityService::ForEachCity(const std::function<void(City&)>& action)
{
    m_Sandbox.Game().Run([&] {
        for (auto& [playerId, city] : m_Cities) {
            KeepSchedule(city);
            action(city);
            Keep(city);
        }
    });
}

City* CityService::Open(int64_t playerId)
{
    if (const auto open = m_Cities.find(playerId); open != m_Cities.end()) {
        return &open->second;
    }
    std::optional<CityState> saved;
    try {
        saved = LoadCity(PathOf(playerId));
    } catch (const IoError& error) {
        // Founding a city over one that is there but cannot be read would lose it.
        LogError(Format("[Sandbox] The city of player {0} cannot be read, so the player is refused: {1}", playerId,
                        error.what()));
        return nullptr;
    }
    if (!saved && m_Sandbox.Get<AccountService>().HasCity(playerId)) {
        LogError(Format("[Sandbox] The city of player {0} was founded but cannot be read from {1}, so the player is "
                        "refused rather than given a new one",
                        playerId, PathOf(playerId)));
        return nullptr;
    }
    City& city = m_Cities.try_emplace(playerId, playerId, m_Sandbox, m_Tables).first->second;
    if (!saved) {
        return Found(city);
    }
    static_cast<CityState&>(city) = std::move(*saved);
    m_Files.try_emplace(playerId, PathOf(playerId), CityText(city));
    m_Kept[playerId] = city;
    return &city;
}

City* CityService::Found(City& city)
{
    city.IsMuted = true;
    FoundCity(city);
    if (OnFounded) {
        OnFounded(city);
    }
    city.IsMuted = false;
    m_Files.try_emplace(city.PlayerId, PathOf(city.PlayerId));
    Keep(city, true);
    m_Sandbox.Get<AccountService>().NoteCity(city.PlayerId);
    return &city;
}

std::string CityService::PathOf(int64_t playerId) const
{
    return CityPath(m_Sandbox.DataFolder(), playerId);
}

void CityService::Greet(City& city)
{
    const int64_t absence = city.Now() - city.LastSeenAt;
    // The day stands still while the player is away. A greeting within a second of the city's last step is no
    // absence: turned back by its frames, the clock would cross the start of the period that runs, and start it again.
    constexpr int64_t kShortestAbsence = 1000;
    if (absence >= kShortestAbsence) {
        // Where a held schedule was kept during the absence, that part stood still already.
        city.DayBeganAt += city.Now() - std::min(std::max(city.LastSeenAt, city.ScheduleKeptTo), city.Now());
        // The day's moods and comments were stamped by the clock that stood still with it: they move along, or the
        // day's chart would find them in the day before.
        std::vector<MoodSample>& today = city.Feelings.Today;
        const int64_t dayFrom = today.empty() ? city.Now() : today.front().At;
        for (MoodSample& sample : today) {
            sample.At += absence;
        }
        for (Comment& comment : city.Feelings.Comments) {
            comment.At += comment.At >= dayFrom ? absence : 0;
        }
    }
    SendSnapshot(city);
    CatchUp(city, absence);
    Keep(city, true);
}

// The schedule's moments move by what the clock ran beyond what the schedule should have run: later where it runs
// slower than the clock, sooner where it runs faster. Whatever was due already stays due. The time since the player was
// last seen is the greeting's, which holds the day by itself.
void CityService::KeepSchedule(City& city) const
{
    const double speed = ScheduleSpeed;
    const int64_t now = city.Now();
    const int64_t from = std::max(city.ScheduleKeptTo, city.LastSeenAt);
    if (speed == 1 || now <= from) {
        return;
    }
    city.ScheduleKeptTo = now;
    const auto shift = std::llround(static_cast<double>(now - from) * (1 - speed));
    city.DayBeganAt += shift;
    city.DayMovedSinceKept += shift;
    if (city.Storm.StoryId == 0 && city.Storm.NextAt != 0) {
        city.Storm.NextAt += shift;
        city.StormMovedSinceKept += shift;
    }
}

void CityService::Tick()
{
    m_Sandbox.Game().ForEachSession([this](const Session& session) {
        if (City* city = session.PlayerId != 0 ? Open(session.PlayerId) : nullptr) {
            KeepSchedule(*city);
            Advance(*city);
        }
    });
    KeepAll();
}

void CityService::Keep(City& city, bool isFinal)
{
    SavedFile& file = m_Files.try_emplace(city.PlayerId, PathOf(city.PlayerId)).first->second;
    const auto [entry, isFirst] = m_Kept.try_emplace(city.PlayerId, city);
    CityState& kept = entry->second;
    const int64_t seen = kept.LastSeenAt;
    const bool isSeenDue = isFirst || isFinal || city.LastSeenAt >= seen + kSeenInterval;
    kept.LastSeenAt = city.LastSeenAt;
    // A held schedule moves the day's start at every tick, and writing the whole city at every tick for it would
    // cost each tick more than the tick itself: that move alone goes with the seen stamp. A kill in between holds the
    // schedule from that stamp on, as a restart holds it through any absence.
    if (!isSeenDue) {
        kept.DayBeganAt += std::exchange(city.DayMovedSinceKept, 0);
        kept.Storm.NextAt += std::exchange(city.StormMovedSinceKept, 0);
    }
    city.DayMovedSinceKept = 0;
    city.StormMovedSinceKept = 0;
    if (!isSeenDue && SameCity(kept, city)) {
        kept.LastSeenAt = seen;
        file.Retry();
        return;
    }
    kept = city;
    if (!isSeenDue) {
        kept.LastSeenAt = seen;
    }
    file.Write(CityText(kept));
}

void CityService::KeepAll(bool isFinal)
{
    for (auto& [playerId, city] : m_Cities) {
        Keep(city, isFinal);
    }
}

} // namespace sandbox
