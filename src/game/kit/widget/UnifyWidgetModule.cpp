#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetCamera.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/kit/widget/WidgetRgsConf.h"

namespace Q7::ScriptGame {

// Apart from the style table, because it brings in the camera manager.
void UnifyWidgetModule::Init()
{
    WidgetCamera::InstallCameraMgr();
    UnifyWidgetMgr::I().Init();
    WidgetRgsConf::Register();
    WidgetModelAdapter::I().Init();
}

void UnifyWidgetModule::DeInit()
{
    WidgetModelAdapter::I().DeInit();
    UnifyWidgetMgr::I().DeInit();
}

void UnifyWidgetModule::SetActive(bool active)
{
    m_IsActive = active;
    UnifyWidgetMgr::I().SetActive(active);
    WidgetModelAdapter::I().SetActive(active);
}

} // namespace Q7::ScriptGame
