// The sorting order of the windows, and what the manager says to the cameras.

#include "engine/loop/FrameLoop.h"
#include "engine/ui/canvas/Canvas.h"
#include "map/camera/MapCameraStateMgr.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace QEL::UI {
namespace {

constexpr int kFirstOrder = 100;
constexpr int kOrderStep = 5;

bool g_IsStopMapCamera = false;

/// The last order handed out. It goes on across a restart of the manager and starts again with the next run of the
/// engine, in which no canvas of this one is left.
int& Order()
{
    static int order = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { Order() = kFirstOrder; });
        return kFirstOrder;
    }();
    return order;
}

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
    if (Order() + kOrderStep >= static_cast<int>(ESortingOrder::FlyIcon)) {
        Order() = HighestOrderInUse();
    }
    Order() += kOrderStep;
    return Order();
}

int WndMgr::GetCurrentOrderAddOne()
{
    return Order() + 1;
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
