#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <deque>

namespace Q7::ScriptGame::FunctionOpen {

/// One step of an unlock sequence. Starts once, then is advanced each frame until it has ended.
class IUnlockBehavior : public Object
{
public:
    std::int32_t FuncId = 0;
    bool Start = false;
    bool End = false;

    virtual void OnStart() = 0;
    virtual void OnUpdate(float dt) = 0;
};

/// Tells the server that the unlock is being shown; ends on its first advance.
class UnlockBehaviorSendReq final : public IUnlockBehavior
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;
};

/// Plays the announcement window; ends once no announcement is open any more.
class UnlockBehaviorShowUI final : public IUnlockBehavior
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;
};

/// Gives the function's component its new look; ends on its first advance.
class UnlockBehaviorUpdateFuncState final : public IUnlockBehavior
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;
};

/// The steps of one function's unlock, run one after the other, each starting a frame after the one before ended.
class FunctionUnlockBehaviorCtrl final : public Object
{
public:
    void AddBehavior(Ptr<IUnlockBehavior> behavior) { m_Behaviors.push_back(std::move(behavior)); }
    void OnStart();
    void OnUpdate(float dt);

    bool Start = false;
    bool End = false;

private:
    Ptr<IUnlockBehavior> m_RunningBehabior;
    std::deque<Ptr<IUnlockBehavior>> m_Behaviors;
};

} // namespace Q7::ScriptGame::FunctionOpen
