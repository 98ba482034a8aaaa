/*
 * Carries an act through its life: Init prepares a pooled object for a new run, and End marks it
 * ended, reports the end if asked to and then lets the kind clean up.
 */
#include "actors/acts/Act.h"

#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSet.h"

namespace Q7::ScriptCore {

void Act::OnInit(ActSet&, const ActData&) {}

void Act::OnEnd(bool)
{
    IsEnded = true;
}

const ActCommonInfo& Act::CommonInfo() const
{
    return BindActSet->CommonInfo;
}

void Act::Init(ActSet& actSet, const Ptr<ActData>& actData)
{
    ++m_RunCookie;
    BindActSet = &actSet;
    StopWhenCancel = actData->stopWhenCancel;
    FireActionEndEventWhenEnd = false;
    SetEnable(actData->enable);
    IsStarted = false;
    IsFinished = false;
    IsEnded = false;
    // Runs last, so that a kind can read CommonInfo through BindActSet and override the defaults
    // set above.
    OnInit(actSet, *actData);
}

void Act::Cancel()
{
    if (!StopWhenCancel) {
        return;
    }
    if (IsStarted && !IsEnded) {
        End(true);
        IsEnded = true;
    }
    ActMgr::DestroyAct(this);
}

void Act::End(bool isCancel)
{
    IsEnded = true;
    if (FireActionEndEventWhenEnd && BindActSet) {
        ActHelper::OnActionEnd(*BindActSet, CommonInfo().id);
    }
    OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
