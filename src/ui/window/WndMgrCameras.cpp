// The sorting order of the windows, and what the manager says to the cameras.

#include "engine/ui/canvas/Canvas.h"
#include "map/camera/MapCameraStateMgr.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace QEL::UI {
namespace {

constexpr int kFirstOrder = 100;
constexpr int kOrderStep = 5;

int g_Order = kFirstOrder;
bool g_IsStopMapCamera = false;

int HighestOrderInUse()
{
    int highest = kFirstOrder;
    for (const Ptr<UIWnd>& ui : WndMgr::CurUIList()) {
        if (ui->IsLogicShown() && ui->canvas && ui->GetSortOrder() == ESortingOrder::Auto) {
            highest = std::max(highest, ui->canvas->SortingOrder());
        }
    }
    return highest;
}

} // namespace

int WndMgr::NextOrder()
{
    // Counting on would soon lift windows over the fly icons and the fixed layers above them: start again above the
    // highest order that a shown window holds.
    if (g_Order + kOrderStep >= static_cast<int>(ESortingOrder::FlyIcon)) {
        g_Order = HighestOrderInUse();
    }
    g_Order += kOrderStep;
    return g_Order;
}

int WndMgr::GetCurrentOrderAddOne()
{
    return g_Order + 1;
}

void WndMgr::ReleaseMapCamera()
{
    SetIsStopMapCamera(false);
}

Ref<Camera> WndMgr::UICamera()
{
    return UI::UICamera::Instance();
}

bool WndMgr::IsStopMapCamera()
{
    return g_IsStopMapCamera;
}

void WndMgr::SetIsStopMapCamera(bool stop)
{
    if (std::exchange(g_IsStopMapCamera, stop) != stop) {
        OnStopMapCameraChanged(stop);
    }
}

void WndMgr::EnableCameraZoom(bool isEnable)
{
    Map::MapCameraStateMgr::SetCameraState(Map::MapCameraStateFlag::WndMgrStopZoom, !isEnable);
}

} // namespace QEL::UI
