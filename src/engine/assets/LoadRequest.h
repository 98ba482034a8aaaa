#pragma once

#include "base/object/Ptr.h"
#include "engine/Fwd.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"

#include <functional>
#include <utility>

namespace engine {

/// A load that finishes in the next frame, or as soon as somebody asks for its result. Main thread only.
template <class T>
class LoadRequest : public Object
{
public:
    static Ptr<LoadRequest> Start(std::function<Ptr<T>()> load)
    {
        Ptr<LoadRequest> request = New<LoadRequest>();
        request->m_Load = std::move(load);
        request->Finished();
        return request;
    }

    bool IsDone() const { return !m_Load; }

    /// Empty when the load failed.
    const Ptr<T>& Result()
    {
        if (m_Load) {
            m_Result = std::exchange(m_Load, nullptr)();
        }
        return m_Result;
    }

    /// Any number of tasks may wait.
    Task<Ptr<T>> Finished()
    {
        if (!IsDone()) {
            co_await NextFrame();
        }
        co_return Result();
    }

private:
    std::function<Ptr<T>()> m_Load;
    Ptr<T> m_Result;
};

} // namespace engine
