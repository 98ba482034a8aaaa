/*
 * Spreads the refresh of detail-level handlers over several frames. CheckUpdateLod compares the
 * level from the installed source with the recorded one and, if they differ, restarts a named
 * coroutine that walks the handlers from the back. The walk's position is a member so that
 * UnRegisterLodHandler can correct it in mid-walk. After a change the recorded level moves on
 * through ReSetOldLodWidth; until that is called, each check restarts the walk.
 */
#include "map/lod/LodMgr.h"

#include "core/frame/CoroutineMgr.h"

#include <algorithm>

namespace QEL::Map {
namespace {

std::function<int32_t()>& CurrentLodSource()
{
    static std::function<int32_t()> source;
    return source;
}

} // namespace

void LodBase::EnableHandler(bool enable)
{
    const Ref<LodBase> self(this);
    if (enable) {
        if (!mHandlerRegistered) {
            LodMgr::Instance().RegisterLodHandler(self);
        }
        mHandlerRegistered = true;
    } else {
        LodMgr::Instance().UnRegisterLodHandler(self);
        mHandlerRegistered = false;
    }
}

LodMgr& LodMgr::Instance()
{
    static const Ptr<LodMgr> instance = New<LodMgr>();
    return *instance;
}

void LodMgr::SetCurrentLodSource(std::function<int32_t()> source)
{
    CurrentLodSource() = std::move(source);
}

void LodMgr::RegisterLodHandler(const Ref<LodBase>& handler)
{
    if (handler && std::find(m_Handlers.begin(), m_Handlers.end(), handler) == m_Handlers.end()) {
        m_Handlers.push_back(handler);
    }
}

void LodMgr::UnRegisterLodHandler(const Ref<LodBase>& handler)
{
    const auto found = std::find(m_Handlers.begin(), m_Handlers.end(), handler);
    if (found == m_Handlers.end()) {
        return;
    }
    const auto position = static_cast<int32_t>(found - m_Handlers.begin());
    m_Handlers.erase(found);
    // The walk neither skips nor repeats a handler.
    if (index >= position) {
        // The index names the next handler to visit. If it is 4 and position 2 is erased, that
        // handler now sits at 3.
        --index;
    }
}

bool LodMgr::CheckUpdateLod()
{
    m_CurLod = CurrentLodSource() ? CurrentLodSource()() : -1;
    if (!m_Handlers.empty() && m_OldLod == -1) {
        m_OldLod = m_CurLod;
        return true;
    }
    if (m_CurLod != m_OldLod) {
        CoroutineMgr::StopCoroutine(ConstStrUpdateLodCoroutine);
        CoroutineMgr::StartCoroutine(UpdateLod(), ConstStrUpdateLodCoroutine, Ref<const Object>(this));
    }
    return true;
}

Routine LodMgr::UpdateLod()
{
    int counter = 0;
    // Handlers registered during the walk are appended behind this position, so the walk does not
    // reach them.
    index = static_cast<int32_t>(m_Handlers.size()) - 1;
    while (index >= 0) {
        // 500 handlers are refreshed in batches of 201, 201 and 98.
        if (counter >= kHandlersPerFrame) {
            counter = 0;
            co_await NextFrame();
            continue;
        }
        ++counter;
        // The walk moves on before the call, so that a handler that leaves the registry, itself or another, shifts
        // the position with the handlers behind it.
        const Ref<LodBase> handler =
            index < static_cast<int32_t>(m_Handlers.size()) ? m_Handlers[static_cast<size_t>(index)] : nullptr;
        --index;
        if (handler) {
            handler->UpdateLod();
        }
    }
}

void LodMgr::Reset()
{
    CoroutineMgr::StopCoroutine(ConstStrUpdateLodCoroutine);
    m_Handlers.clear();
    m_CurLod = m_OldLod = index = -1;
}

} // namespace QEL::Map
