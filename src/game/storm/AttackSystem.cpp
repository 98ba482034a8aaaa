/*
 * Runs the storm game's attacks and the damage over time they leave on targets. Update lets the
 * generator queue attacks, launches them through RunAttack with a random delay, then advances the
 * dots; an attack calls back for a target it hits, and data with a dot duration then appends an
 * entry. Init has to come first, and DeInit takes the setup down. Stop ends the attacks but keeps
 * the setup and the dots, and also runs on TEventStormGameEnd.
 */
#include "game/storm/AttackSystem.h"

#include "core/events/EventMgr.h"
#include "engine/tasks/Wait.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormTargets.h"
#include "net/time/GameTime.h"

namespace Q7::ScriptGame::StormGame {

void DotComponent::Append(const IAttackTarget& target, int64_t duration, int64_t interval, float dot,
                          IAttack* fromAttack)
{
    const int64_t now = GameTime::I().Time();
    auto entry = std::make_unique<DotAttack>();
    entry->Dot = dot;
    // The first hit is due one interval after the append. Repeated appends for one target stack as
    // separate entries.
    entry->DotTime = now + interval;
    entry->EndTime = now + duration;
    entry->Interval = interval;
    entry->Target = target.TargetId();
    entry->FromAttack = fromAttack;
    m_Dots.push_back(std::move(entry));
}

void DotComponent::Remove(int64_t target)
{
    std::erase_if(m_Dots, [target](const auto& entry) { return entry->Target == target; });
}

void DotComponent::Update(float /*dt*/)
{
    const int64_t now = GameTime::I().Time();
    // Runs backwards so that erasing entry i does not shift those still to be visited.
    for (size_t i = m_Dots.size(); i-- > 0;) {
        if (i >= m_Dots.size()) {
            continue;
        }
        DotAttack* entry = m_Dots[i].get();
        // Appended at 1000 with interval 500 and duration 1200, an entry hits in frames at 1501
        // and 2002 and is removed at 2201. The next hit is timed from now, so a late frame gives
        // one hit, not several.
        if (entry->DotTime < now) {
            if (IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(entry->Target)) {
                target->UnderAttack(entry, entry->Dot);
            }
            entry->DotTime = now + entry->Interval;
        }
        if (entry->EndTime < now) {
            m_Dots.erase(m_Dots.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void AttackSystem::Init(AttackSystemDesc desc)
{
    m_WaitingAttackData.clear();
    m_ExecutingAttacks.clear();
    m_DotComp.Clear();
    m_Selector = desc.Selector;
    m_AttackMap = std::move(desc.AttackMap);
    m_AttackGenerator = desc.Generator;
    m_MaxDelay = desc.MaxDelay;
    // After a DeInit the old source is cancelled, and its tokens would end new attacks at once.
    m_Cancel = engine::CancellationSource();
    EventMgr::I().RegisterEvent(this, &AttackSystem::OnAttackFinish);
    EventMgr::I().RegisterEvent<TEventStormGameEnd>(this, &AttackSystem::Stop);
    m_Inited = true;
}

void AttackSystem::Start(int64_t startTime)
{
    if (m_AttackGenerator) {
        m_AttackGenerator->Start(startTime);
    }
}

void AttackSystem::Update(float dt)
{
    if (m_Selector) {
        m_Selector->SetDirty();
    }
    if (m_AttackGenerator) {
        m_AttackGenerator->GenerateAttack(*this, m_WaitingAttackData);
    }
    // The queue is moved out first, so an attack queued during the loop waits for the next Update.
    const std::vector<AttackData> waiting = std::move(m_WaitingAttackData);
    m_WaitingAttackData.clear();
    for (const AttackData& data : waiting) {
        // A maximum below 1 means no delay; otherwise a draw such as 120.7 is cut to 120 ms.
        const int64_t delay =
            m_MaxDelay < 1 ? 0 : static_cast<int64_t>(LRandom::GetRandom(0.0F, static_cast<float>(m_MaxDelay)));
        Attack(data, delay);
    }
    m_DotComp.Update(dt);
}

void AttackSystem::Attack(AttackData data, int64_t delayMs)
{
    static_cast<void>(RunAttack(data, delayMs));
}

// Takes the data by value because the coroutine can outlive the caller's object while it waits.
engine::Task<> AttackSystem::RunAttack(AttackData data, int64_t delayMs)
{
    const auto found = m_AttackMap.find(data.Type);
    if (found == m_AttackMap.end() || !found->second) {
        co_return;
    }
    IAttack* attack = found->second;
    m_ExecutingAttacks[data.Type].insert(data.Id);
    const engine::CancellationToken token = m_Cancel.Token();
    if (delayMs >= 1) {
        co_await engine::Delay(static_cast<double>(delayMs) / 1000, token);
    }
    // The token is needed beside m_Inited: if DeInit and Init both run during the wait, m_Inited
    // is true again, but the old token stays cancelled.
    if (!m_Inited || token.IsCancelled() || !m_Selector) {
        co_return;
    }
    const AttackData hit = data;
    // The callback holds copies of hit and attack, as it may be called after this coroutine has
    // ended; m_Inited is tested anew for the same reason.
    attack->Attack(*m_Selector, hit, [this, hit, attack](IAttackTarget& target) {
        if (hit.DotDuration > 0 && m_Inited) {
            m_DotComp.Append(target, hit.DotDuration, hit.DotInterval, hit.Dot, attack);
        }
    });
}

void AttackSystem::OnAttackFinish(const TEventAttackFinish& event)
{
    const auto found = m_ExecutingAttacks.find(event.Type);
    if (found == m_ExecutingAttacks.end()) {
        return;
    }
    found->second.erase(event.Id);
    // A type's entry goes with its last attack, so no empty set stays behind.
    if (found->second.empty()) {
        m_ExecutingAttacks.erase(found);
    }
}

void AttackSystem::Stop()
{
    for (const auto& [type, attack] : m_AttackMap) {
        if (attack) {
            attack->Stop();
        }
    }
    m_ExecutingAttacks.clear();
    m_WaitingAttackData.clear();
}

void AttackSystem::DeInit()
{
    // Stop walks m_AttackMap, so it comes before the map is cleared. m_Inited drops before Cancel,
    // so a task that resumes on it ends at its check.
    Stop();
    m_Inited = false;
    m_Cancel.Cancel();
    EventMgr::I().UnregisterEvent(this);
    m_DotComp.Clear();
    m_Selector = nullptr;
    m_AttackGenerator = nullptr;
    m_AttackMap.clear();
}

} // namespace Q7::ScriptGame::StormGame
