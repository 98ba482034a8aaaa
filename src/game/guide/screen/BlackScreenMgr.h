#pragma once

#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "ui/window/UIData.h"
#include "ui/window/WndRegistry.h"

#include <map>

namespace Q7::ScriptGame::Guide {

class IBlackScreen;

enum class BSStyle : int32_t
{
    Image = 0,
    Text = 1,
    Chapter = 2,
};

enum class BSStage : int32_t
{
    Hiding = 0,
    FadeIn = 1,
    Playing = 2,
    FadeOut = 3,
};

/// Covers the screen with black while the game changes what lies behind it, and shows short texts on black. A caller
/// runs `Enter`, optionally `Playing`, and `Exit`, awaiting each; a newer `Enter` takes over from a running
/// transition. A module; main thread only.
class BlackScreenMgr final : public QEL::SingletonModule<BlackScreenMgr>
{
public:
    void Init() override;
    void DeInit() override;

    BSStage CurrentStage = BSStage::Hiding;

    engine::Task<> Enter(BSStyle style, base::Ptr<QEL::UI::UIData> args = nullptr, float fadeTime = 0.5f);
    engine::Task<> Playing();
    engine::Task<> Exit(float fadeTime = 0.5f);

    /// The window of the running transition, if any.
    const base::Ptr<QEL::UI::UIWnd>& CurrentWindow() const { return m_CurrentWndObj; }
    /// The number of entries so far. Read just after an `Enter`, it tells later whether a newer entry has taken over.
    int64_t Entries() const { return m_Entries; }

private:
    static IBlackScreen& Steps(const base::Ptr<QEL::UI::UIWnd>& window);
    /// Whether a newer entry has put another window, or none, in the place of the one of this entry.
    bool IsOvertaken(int64_t entry, const base::Ptr<QEL::UI::UIWnd>& window) const;

    std::map<BSStyle, const QEL::UI::WndClass*> m_StyleTypeDict;
    base::Ptr<QEL::UI::UIWnd> m_CurrentWndObj;
    /// Counts the entries, so that an exit can tell whether a newer one overtook it.
    int64_t m_Entries = 0;
};

} // namespace Q7::ScriptGame::Guide
