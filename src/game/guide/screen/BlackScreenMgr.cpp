#include "game/guide/screen/BlackScreenMgr.h"

#include "engine/tasks/Wait.h"
#include "game/guide/screen/IBlackScreen.h"
#include "game/guide/screen/UIBlackScreenChapter.h"
#include "game/guide/screen/UIBlackScreenImage.h"
#include "game/guide/screen/UIBlackScreenText.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Guide {

using base::Ptr;
using engine::Task;
using QEL::UI::UIWnd;
using QEL::UI::WndClass;
using QEL::UI::WndMgr;

void BlackScreenMgr::Init()
{
    m_StyleTypeDict = {
        {BSStyle::Image, &WndClass::Of<UIBlackScreenImage>()},
        {BSStyle::Text, &WndClass::Of<UIBlackScreenText>()},
        {BSStyle::Chapter, &WndClass::Of<UIBlackScreenChapter>()},
    };
    CurrentStage = BSStage::Hiding;
}

void BlackScreenMgr::DeInit()
{
    m_StyleTypeDict.clear();
}

IBlackScreen& BlackScreenMgr::Steps(const Ptr<UIWnd>& window)
{
    return dynamic_cast<IBlackScreen&>(*window);
}

Task<> BlackScreenMgr::Enter(BSStyle style, Ptr<QEL::UI::UIData> args, float fadeTime)
{
    if (m_CurrentWndObj) {
        // Drops to black at once, and ends the steps that still wait; it stays current until the new window takes
        // its place.
        Steps(m_CurrentWndObj).BeginEntry();
        Steps(m_CurrentWndObj).Exit(0);
    }
    const auto found = m_StyleTypeDict.find(style);
    if (found == m_StyleTypeDict.end()) {
        co_return;
    }
    const int64_t entry = ++m_Entries;
    CurrentStage = BSStage::FadeIn;
    const Ptr<UIWnd> window = WndMgr::Show(*found->second, args);
    Steps(window).BeginEntry();
    if (args) {
        // A window still loading keeps the data it opened with; this entry shows its own.
        window->SetInitData(args);
    }
    m_CurrentWndObj = window;
    co_await engine::WaitUntil([window] { return window->IsLoaded() || window->IsDestroyed(); });
    if (window->IsDestroyed() || (!m_CurrentWndObj && !IsOvertaken(entry, window))) {
        co_await engine::NextFrame();
        co_return;
    }
    // A newer entry that took this window over runs its own fade.
    if (entry == m_Entries) {
        co_await Steps(window).Enter(fadeTime);
    }
    // A newer entry has left this window open but unseen; neither its load nor its fade may bring the black back.
    if (IsOvertaken(entry, window)) {
        co_await Steps(window).Exit(0);
    }
}

bool BlackScreenMgr::IsOvertaken(int64_t entry, const Ptr<UIWnd>& window) const
{
    return entry != m_Entries && window != m_CurrentWndObj;
}

Task<> BlackScreenMgr::Playing()
{
    if (!m_CurrentWndObj) {
        co_return;
    }
    CurrentStage = BSStage::Playing;
    co_await Steps(m_CurrentWndObj).Playing();
}

Task<> BlackScreenMgr::Exit(float fadeTime)
{
    if (!m_CurrentWndObj) {
        co_return;
    }
    const Ptr<UIWnd> window = m_CurrentWndObj;
    const int64_t entries = m_Entries;
    CurrentStage = BSStage::FadeOut;
    co_await Steps(window).Exit(fadeTime);
    if (entries != m_Entries) {
        // A newer transition overtook this one: it owns the current window and the stage now.
        if (window != m_CurrentWndObj) {
            WndMgr::Hide(window);
        }
        co_return;
    }
    WndMgr::Hide(window);
    m_CurrentWndObj = nullptr;
    CurrentStage = BSStage::Hiding;
}

} // namespace Q7::ScriptGame::Guide
