#pragma once

#include "actors/acts/ActCommonInfo.h"
#include "actors/acts/ActSet.h"

#include <cstdint>
#include <map>
#include <string>

namespace Q7::ScriptCore {

/// A request to play one set: its name, what it is about, its variables and its listeners. Pooled.
class ActSetPlayData : public Object
{
public:
    ActSet::Variables EnvironmentVariables;
    ActCommonInfo CommonInfo;
    std::string actSetName;
    ActSetEvent eventEnd;
    ActSetEvent eventHitTarget;
    ActSetEvent eventActionEnd;

    static Ptr<ActSetPlayData> Get();
    static void Release(const Ptr<ActSetPlayData>& info);
    static void OnGet(ActSetPlayData& info);
    static void OnRelease(ActSetPlayData& info);
};

/// Plays one set at a time for its owner.
class IActSetPlayer
{
public:
    virtual ~IActSetPlayer() = default;

    virtual bool StartActSet(const Ptr<ActSetPlayData>& playData, std::int64_t& actSetCookieId) = 0;
    virtual void StopAll() = 0;
    virtual void Reset() = 0;
    virtual std::int64_t CurrentPlayingCookieID() const = 0;
    virtual void SetCurrentPlayingCookieID(std::int64_t cookie) = 0;
};

/// Starting a set stops the one before; each run relays its action end to the request's listener once.
class ActSetPlayer : public Object, public IActSetPlayer
{
public:
    /// False, keeping the request, when the set cannot start.
    bool StartActSet(const Ptr<ActSetPlayData>& playData, std::int64_t& actSetCookieId) override;
    void StopAll() override;
    void Reset() override;
    std::int64_t CurrentPlayingCookieID() const override { return m_CurrentPlayingCookieID; }
    void SetCurrentPlayingCookieID(std::int64_t cookie) override { m_CurrentPlayingCookieID = cookie; }

    void OnEventActionEnd(const ActResultInfo& resultInfo);

private:
    std::int64_t m_CurrentPlayingCookieID = -1;
    std::map<std::int64_t, ActSetEvent> m_ActSetEventActionEnd;
};

} // namespace Q7::ScriptCore
