/*
 * Carries operations from creation to completion. Create lists one and starts it at once; each
 * active Update then advances the operations listed when it began, ends the finished ones and
 * drops them. An operation that does all its work in Start is thus done when Create returns, yet
 * stays listed until an active Update.
 */
#include "game/city/operate/CityEntityOperateMgr.h"

#include "core/log/D.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

void CityEntityOperateMgr::Init()
{
    m_Operates.clear();
}

void CityEntityOperateMgr::DeInit()
{
    // The list is emptied first, so an operation that starts another while it ends cannot change
    // the list being walked.
    const std::vector<Ptr<ICityEntityOperate>> operates = std::move(m_Operates);
    m_Operates.clear();
    for (const Ptr<ICityEntityOperate>& operate : operates) {
        try {
            Destroy(*operate);
        } catch (...) {
            QEL::D::Exception("CityEntityOperateMgr.DeInit");
        }
    }
}

void CityEntityOperateMgr::Update(float dt)
{
    if (!m_IsActive) {
        return;
    }
    // A copy: an operation may start another one.
    const std::vector<Ptr<ICityEntityOperate>> operates = m_Operates;
    for (const Ptr<ICityEntityOperate>& operate : operates) {
        // Caught for each operation, so one that throws does not cost the others their turn.
        try {
            operate->Update(dt);
            if (operate->IsComplete()) {
                Destroy(*operate);
            }
        } catch (...) {
            QEL::D::Exception("CityEntityOperateMgr.Update");
        }
    }
    std::erase_if(m_Operates, [](const Ptr<ICityEntityOperate>& operate) { return operate->IsComplete(); });
}

Ptr<ICityEntityOperate> CityEntityOperateMgr::Create(const Ref<RCityEntity>& entity, const OperateType& type,
                                                     const Ptr<base::Object>& data)
{
    Ptr<ICityEntityOperate> operate = type ? type() : nullptr;
    if (!operate) {
        return nullptr;
    }
    m_Operates.push_back(operate);
    // The result of Start is not consulted: the operation stays listed until IsComplete holds.
    operate->Start(OperateContext{.Entity = entity, .Data = data});
    return operate;
}

void CityEntityOperateMgr::Destroy(ICityEntityOperate& operate)
{
    operate.Pause(true);
    operate.OnDestroy(true);
}

} // namespace Q7::ScriptGame::City
