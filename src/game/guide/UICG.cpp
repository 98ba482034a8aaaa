/*
 * Plays a cut-scene as a slide show. The tree action starts a coroutine, the manager shows the
 * window and waits until it counts as shown, and the window fades through the pages before the
 * manager hides it. The tree polls m_Status, which stays Running until the coroutine writes the
 * result.
 */
#include "game/guide/UICG.h"

#include "core/log/D.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Wait.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

using engine::Task;
using QEL::UI::WndMgr;

Task<> UICGHud::Run(Ptr<UICGCutscene> cutscene)
{
    if (!cutscene || cutscene->PageImages.empty() || !V) {
        co_return;
    }
    const Ref<UICGHud> self(this);
    // Cuts the stay to whole milliseconds: 1.2345 seconds become 1234 ms and so 1.234 seconds.
    const double stay = static_cast<double>(static_cast<int64_t>(cutscene->StayDuration * 1000)) / 1000;
    V->PageCanvasGroup->SetAlpha(0);
    for (const Ptr<engine::Sprite>& page : cutscene->PageImages) {
        if (!self || !V) {
            co_return;
        }
        V->ImgPage->SetSprite(page);
        V->ImgPage->SetNativeSize();
        co_await UIHelperEx::DoFade(V->PageCanvasGroup, cutscene->FadeInDuration, 0, 1);
        co_await engine::Delay(stay);
        // The window can go away during the waits, so the handle is tested before its view is
        // used.
        if (!self || !V) {
            co_return;
        }
        co_await UIHelperEx::DoFade(V->PageCanvasGroup, cutscene->FadeOutDuration, 1, 0);
    }
}

Task<> UICGMgr::Run(Ptr<UICGCutscene> cutscene)
{
    if (!cutscene) {
        QEL::D::Error("传入的UICGCutscene为空, 无法播放！");
        co_return;
    }
    const Ptr<UICGHud> window = WndMgr::Show<UICGHud>();
    if (!window) {
        co_return;
    }
    co_await engine::WaitUntil([window] { return window->IsLogicShown(); });
    co_await window->Run(cutscene);
    WndMgr::Hide<UICGHud>();
}

void UICGAction::OnCustomStart()
{
    // Clears the result of an earlier run, which the tree would otherwise read at once.
    m_Status = engine::TaskStatus::Running;
    Play();
}

Task<> UICGAction::Play()
{
    const Ref<UICGAction> self(this);
    try {
        co_await UICGMgr::I().Run(Cutscene);
    } catch (...) {
        // A cut-scene that breaks must neither hold the tree for ever nor stay on the screen.
        QEL::D::Exception("the cut-scene");
        WndMgr::Hide<UICGHud>();
        if (self) {
            m_Status = engine::TaskStatus::Failure;
        }
        co_return;
    }
    if (self) {
        m_Status = engine::TaskStatus::Success;
    }
}

} // namespace Q7::ScriptGame
