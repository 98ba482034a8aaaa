#pragma once

#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"
#include "script/Fwd.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class UIFloatTips;

/// The one channel for short messages that float up and fade. Those given together follow each other closely, and
/// each hurries the one before it off the screen. Main thread only.
class FloatTips final : public Singleton<FloatTips>
{
public:
    /// An alert is red, and leaves the other tips alone. The rest look alike.
    enum class TipsType
    {
        Normal,
        Icon,
        Shadow,
        Alert,
    };

    static constexpr std::int64_t kDefaultDisplayKey = 15111053;

    struct Msg
    {
        std::string Str;
        std::int64_t DisplayKey = kDefaultDisplayKey;
        TipsType Type = TipsType::Normal;
    };

    /// The text is shown as it is: localise it first.
    void FloatMsg(std::string str, TipsType tipsType = TipsType::Normal, std::int64_t displayKey = kDefaultDisplayKey);

    // Both hide the host window and forget it; the next message opens it again.
    void Init();
    void DeInit();
    /// Hides the host window and starts the spacing afresh. Messages that are waiting still show.
    void Destroy();

    /// The host window, opened if need be.
    Ptr<UIFloatTips> UIInstance();
    /// Empty while the host is not open.
    Ref<Node> GetTipsParent() const;
    /// The messages queued and not shown yet.
    int MsgToShowCount() const { return m_MsgToShowCount; }

private:
    Task<> AddMsg(Msg msg, float delay);
    void HideHost();

    Ref<UIFloatTips> m_Host;
    int m_MsgToShowCount = 0;
};

} // namespace Q7::ScriptCore
