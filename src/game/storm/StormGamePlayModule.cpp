/*
 * Runs the rules of one storm game, from the choice of its targets to the request for its result.
 * Init collects the targets, works out the total attack value and builds the attack, repair and
 * score systems; Start then sets the milestones and registers Update, which drives attacks and
 * repairs each frame. The game ends through EndGame, when time runs out or the last building is
 * lost. The systems outlive that end and are released in DeInit, so the order is Init, Start,
 * DeInit.
 */
#include "game/storm/StormGamePlayModule.h"

#include "config/store/RowOrNone.h"
#include "config/tables/constants.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/localization/LocalizationMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/RCityEntity.h"
#include "game/storm/AttackSystem.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameAttackGenerator.h"
#include "game/storm/StormGameEntityModule.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGameTargetSelector.h"
#include "game/storm/StormGameUtil.h"
#include "script/tips/FloatTips.h"

namespace Q7::ScriptGame::StormGame {

StormGamePlayModule::StormGamePlayModule() = default;
// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
StormGamePlayModule::~StormGamePlayModule() = default;

float StormGamePlayModule::TotalAttackValueOf(float difficulty, int32_t workers, int32_t crewSum, int32_t targets,
                                              int64_t duration, int32_t repairSpeed)
{
    const float crew = static_cast<float>(crewSum) / static_cast<float>(targets);
    const float share = static_cast<float>(workers) / crew;
    const float repairable = static_cast<float>(duration * repairSpeed) * 0.001F;
    return difficulty * share * repairable;
}

void StormGamePlayModule::Init(int gameCfgId)
{
    // The row also serves as the mark of a prepared game: Start does nothing while it is null.
    GameCfg = Cfg::RowOrNone<XCfg::StormGame>(gameCfgId);
    if (!GameCfg) {
        return;
    }
    IsEnd = false;
    IsAllAttackFinish = false;
    m_Targets.clear();
    int32_t crewSum = 0;
    for (const int64_t id : StormGameEntityModule::I().GetGameEntities()) {
        const IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(id);
        // Buildings that cannot be attacked stay out of both the list and the crew sum, so the
        // average crew covers just the buildings that can be hit.
        if (target && target->CanBeAttack()) {
            m_Targets.push_back(id);
            crewSum += StormGameUtil::RepairWorkerOf(target->TargetCfgId());
        }
    }
    const std::vector<int64_t> workers = StormGameEntityModule::I().GetWorkers();
    TotalAttackValue = TotalAttackValueOf(GameCfg->DiffcultClass, static_cast<int32_t>(workers.size()), crewSum,
                                          static_cast<int32_t>(m_Targets.size()), GameCfg->GameDuration,
                                          XCfg::ConstMiniGame::I().ReparSpeed());

    m_Generator = std::make_unique<StormGameAttackGenerator>(GameCfg, TotalAttackValue);
    m_Selector = std::make_unique<StormGameTargetSelector>(m_Targets);
    WeatherAttackSystem = New<AttackSystem>();
    // The attack system gets raw pointers to the selector and the generator. This module owns both
    // and must keep them alive as long as that system.
    WeatherAttackSystem->Init({.Selector = m_Selector.get(),
                               .AttackMap = StormGameUtil::StormGameAttackMap(),
                               .Generator = m_Generator.get(),
                               .MaxDelay = GameCfg->RefreshInterval});
    RepairSystem = New<StormGame::RepairSystem>();
    RepairSystem->Init(workers);
    for (const int64_t id : m_Targets) {
        if (const ITarget* target = StormTargets::Find(id)) {
            RepairSystem->AppendTarget(*target);
        }
    }
    ScoreSystem = New<StormGame::ScoreSystem>();
    ScoreSystem->Init();
    EventMgr::I().RegisterEvent(this, &StormGamePlayModule::OnRepairStateChange);
}

void StormGamePlayModule::Start()
{
    if (!GameCfg) {
        return;
    }
    // All three times are on the game-play clock, so a pause shifts them together. Example: at
    // 50000 with a countdown of 3000 the game starts at 54000; a RefreshDuration of 60000 puts the
    // end of the attacks at 114000.
    StormGameStartTime = StormGameMgr::I().GamePlayCurrentTime() + XCfg::ConstMiniGame::I().StormGameCountdown() + 1000;
    StormGameAttackFinishTime = StormGameStartTime + GameCfg->RefreshDuration;
    StormGameEndTime = StormGameStartTime + GameCfg->GameDuration;
    if (WeatherAttackSystem) {
        WeatherAttackSystem->Start(StormGameStartTime);
    }
    FrameUpdateRegistry::I().RegisterUpdate(this, &StormGamePlayModule::Update);
}

void StormGamePlayModule::Update(float dt)
{
    const int64_t now = StormGameMgr::I().GamePlayCurrentTime();
    // The flag makes the event fire once per game. This test stands before the end test, so if one
    // long frame passes both times, listeners hear that the attacks are over before they hear of
    // the end.
    if (!IsAllAttackFinish && StormGameAttackFinishTime < now) {
        IsAllAttackFinish = true;
        EventMgr::I().FireEvent(this, TEventStormGameAllAttackFinish{});
    }
    if (!IsEnd && StormGameEndTime < now) {
        EndGame();
    }
    // Tested again because EndGame may have run just above; the systems then get no further
    // update.
    if (!IsEnd) {
        if (WeatherAttackSystem) {
            WeatherAttackSystem->Update(dt);
        }
        if (RepairSystem) {
            RepairSystem->Update(dt);
        }
    }
}

void StormGamePlayModule::EndGame()
{
    if (IsEnd) {
        return;
    }
    // Set before the event and the widget removal, so that a nested call of EndGame returns at
    // once and the result is requested a single time.
    IsEnd = true;
    for (const int64_t id : m_Targets) {
        if (const Ptr<City::RCityEntity> entity = City::CityEntityMgr::I().OneRCityEntity<City::RCityEntity>(id)) {
            entity->RemoveAllWidgets();
        }
    }
    EventMgr::I().FireEvent(this, TEventStormGameEnd{});
    StormGameMgr::I().RequestStormGameFinish();
}

void StormGamePlayModule::OnRepairStateChange(const TEventRepairStateChange& event)
{
    // Other changes are skipped, as they do not lose a building. The returned count of survivors
    // alone decides: at zero the game ends early, without waiting for StormGameEndTime.
    if (event.Cur != RepairState::Broken || !RepairSystem) {
        return;
    }
    int32_t total = 0;
    if (RepairSystem->GetSurviveBuildingCount(total) == 0) {
        EndGame();
    }
}

void StormGamePlayModule::StartRepair(const IRepairTarget& target)
{
    if (!RepairSystem || IsEnd) {
        return;
    }
    // The crew depends on the kind of building and is needed in full: with a need of 3 and 2 idle
    // workers nobody is sent.
    const int32_t need = StormGameUtil::RepairWorkerOf(target.TargetCfgId());
    std::vector<int64_t> workers;
    int32_t total = 0;
    RepairSystem->GetIdleWorkers(workers, total, need);
    if (static_cast<int32_t>(workers.size()) < need) {
        FloatTips::I().FloatMsg(LocalizationMgr::GetText("LC_TIP_worker_not_enough"), FloatTips::TipsType::Normal,
                                15111053);
        return;
    }
    RepairSystem->StartRepairMove(target, std::move(workers));
}

// Copes with a game that was never started or whose Init returned early, hence the null checks.
// Events and updates are cut first, so that no callback reaches a system being taken down.
void StormGamePlayModule::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    if (RepairSystem) {
        RepairSystem->DeInit();
    }
    if (WeatherAttackSystem) {
        WeatherAttackSystem->DeInit();
    }
    if (ScoreSystem) {
        ScoreSystem->DeInit();
    }
    // The systems are dropped before the generator and the selector, to which the attack system
    // holds raw pointers.
    WeatherAttackSystem = nullptr;
    RepairSystem = nullptr;
    ScoreSystem = nullptr;
    m_Generator.reset();
    m_Selector.reset();
    m_Targets.clear();
    GameCfg = nullptr;
}

} // namespace Q7::ScriptGame::StormGame
