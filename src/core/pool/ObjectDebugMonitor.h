#pragma once

#include "base/object/Callback.h"
#include "core/values/TypeName.h"
#include "engine/scene/Component.h"

namespace QEL {

/// Puts an object, typically a cache, and a probe for it within reach of the tools that inspect the scene.
class ObjectDebugMonitor : public Component
{
public:
    void SetTarget(Ref<Object> target, Action<> testCallback = nullptr)
    {
        m_Target = std::move(target);
        m_TestCallback = std::move(testCallback);
    }

    const Ref<Object>& GetTarget() const { return m_Target; }
    void Test() const { m_TestCallback(); }

    std::string ToString() const
    {
        const Object* target = m_Target.Get();
        return target ? FullTypeName(typeid(*target)) : "null";
    }

private:
    Ref<Object> m_Target;
    Action<> m_TestCallback;
};

} // namespace QEL
