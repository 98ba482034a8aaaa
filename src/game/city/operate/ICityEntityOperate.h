#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"

#include <string>

namespace Q7::ScriptGame::City {

class RCityEntity;

/// What an operation is started with: the render entity operated on and any object.
struct OperateContext
{
    Ref<RCityEntity> Entity;
    Ptr<base::Object> Data;
};

/// A small command that does what one button of the operation menu stands for. The operation manager starts it,
/// updates it each frame while it runs and drops it once it is complete.
class ICityEntityOperate : public base::Object
{
public:
    virtual std::string Name() const = 0;
    virtual bool Start(const OperateContext& context) = 0;
    virtual void Update(float /*dt*/) {}
    virtual void Pause(bool /*isPause*/) {}
    virtual void OnDestroy(bool isCancel) = 0;
    virtual bool IsComplete() const = 0;

    Ref<RCityEntity> Entity() const { return m_Context.Entity; }

protected:
    OperateContext m_Context;
};

} // namespace Q7::ScriptGame::City
