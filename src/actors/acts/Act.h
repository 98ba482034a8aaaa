#pragma once

#include "actors/acts/ActCommonInfo.h"
#include "actors/acts/ActData.h"
#include "base/object/Ref.h"

#include <cstdint>

namespace Q7::ScriptCore {

class ActSet;

/// One running act of a set: the base of every act kind. Acts are pooled by kind; a kind resets every field of its
/// own in `OnInit`, so an act taken from the pool behaves as a new one. Main thread only.
class Act : public Object
{
public:
    Act() = default;
    Act(ActSet& actSet, const Ptr<ActData>& actData) { Init(actSet, actData); }

    Ref<ActSet> BindActSet;
    bool StopWhenCancel = true;
    bool FireActionEndEventWhenEnd = false;
    bool IsStarted = false;
    bool IsFinished = false;
    bool IsEnded = false;
    /// Given by the act that appended this one.
    ActInnerTarget InnerTarget;

    /// An act appended with an inner target always counts as enabled.
    virtual bool Enable() const { return m_Enable || InnerTarget.targetType != ActInnerTargetType::None; }
    virtual void SetEnable(bool enable) { m_Enable = enable; }
    virtual void OnInit(ActSet& actSet, const ActData& actData);
    /// True when the act has finished already.
    virtual bool Start() { return false; }
    virtual void OnEnd(bool isCancel);
    /// True when the act has finished.
    virtual bool Update(const TimeDeltaInfo& info) = 0;

    const ActCommonInfo& CommonInfo() const;

    void Init(ActSet& actSet, const Ptr<ActData>& actData);
    /// Ends the act and hands it back to the pool, if it stops on cancellation.
    void Cancel();
    void End(bool isCancel);

    /// Changes with every run of this object, so that a late callback can tell whether it is still wanted.
    std::uint64_t RunCookie() const { return m_RunCookie; }

protected:
    bool m_Enable = false;

private:
    std::uint64_t m_RunCookie = 0;
};

} // namespace Q7::ScriptCore
