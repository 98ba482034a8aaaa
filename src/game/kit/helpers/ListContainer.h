#pragma once

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Q7::ScriptGame {

/// Binds a list of items to scene objects that it makes on demand and reuses, for layouts without a recycling list.
/// Main thread only.
template <class TData>
class ListContainer
{
public:
    using OnCreate = std::function<Ref<Node>(const TData&)>;
    using OnUpdate = std::function<void(const TData&, const Ref<Node>&, int)>;

    ListContainer(OnCreate onCreate, OnUpdate onUpdate)
        : m_OnCreate(std::move(onCreate)), m_OnUpdate(std::move(onUpdate))
    {}

    /// Used instead of the node's own activation when set.
    std::function<void(const Ref<Node>&, bool)> OverrideSetActive;

    /// The list is held, not copied. Objects past its end are hidden and kept.
    void SetList(const std::vector<TData>* datas)
    {
        if (!datas) {
            return;
        }
        m_DataList = datas;
        m_CurShowCount = static_cast<int>(datas->size());
        const size_t count = std::max(datas->size(), m_GoCache.size());
        for (size_t i = 0; i < count; ++i) {
            if (i >= datas->size()) {
                SetActive(m_GoCache[i], false);
                continue;
            }
            if (i >= m_GoCache.size()) {
                m_GoCache.push_back(m_OnCreate((*datas)[i]));
            }
            SetActive(m_GoCache[i], true);
            m_OnUpdate((*datas)[i], m_GoCache[i], static_cast<int>(i));
        }
    }

    void UpdateCache(const OnUpdate& onUpdate = {})
    {
        const OnUpdate& update = onUpdate ? onUpdate : m_OnUpdate;
        // Only objects that are still there: after `Destroy` there are none.
        const int count = std::min(m_CurShowCount, static_cast<int>(m_GoCache.size()));
        for (int i = 0; m_DataList && i < count; ++i) {
            update((*m_DataList)[i], m_GoCache[i], i);
        }
    }

    /// None past the cache or for a hidden object.
    Ref<Node> GetItem(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_GoCache.size()) || !m_GoCache[index]->ActiveSelf()) {
            return nullptr;
        }
        return m_GoCache[index];
    }

    void Destroy()
    {
        for (const Ref<Node>& go : m_GoCache) {
            if (go) {
                engine::Destroy(go);
            }
        }
        m_GoCache.clear();
    }

    int CurShowCount() const { return m_CurShowCount; }

private:
    void SetActive(const Ref<Node>& go, bool active) const
    {
        if (OverrideSetActive) {
            OverrideSetActive(go, active);
        } else if (go) {
            go->SetActive(active);
        }
    }

    OnCreate m_OnCreate;
    OnUpdate m_OnUpdate;
    const std::vector<TData>* m_DataList = nullptr;
    std::vector<Ref<Node>> m_GoCache;
    int m_CurShowCount = 0;
};

} // namespace Q7::ScriptGame
