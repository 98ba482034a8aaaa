#pragma once

#include "engine/ui/text/Text.h"
#include "script/Fwd.h"
#include "ui/widgets/buttons/ButtonScale.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace Q7::ScriptCore {

struct UIReConnectingView : UIView
{
    UIReConnectingView() : UIView("Tips/Ui_Disconnected") {}
};

/// Stands over the game while the connection is made again.
class UIReConnecting final : public UIWndOf<UIReConnectingView>
{};

struct UIServerMaintainsView : UIView
{
    UIServerMaintainsView() : UIView("Announcement/ui_234_serviceMaintenance_panel") {}
};

/// The notice of a maintenance, with a countdown to its announced end; then the player may try again. Main thread
/// only.
class UIServerMaintains final : public UIWndOf<UIServerMaintainsView>
{
public:
    struct UIServerMaintainsUIData : UIData
    {
        /// UTC milliseconds.
        std::int64_t maintainsEndTs = 0;
    };

    /// While it shows, the retry button cannot be pressed.
    void ShowTimeRemaining(bool show);

private:
    void OnLoad() override;
    void OnSetInitData() override;
    void OnShown() override;
    void OnHidden() override;
    void UpdatePerSec();
    void OnClickRetry();
    void OnClickCS();

    std::int64_t m_MaintainsEndTs = 0;
    Ref<Node> m_TimeRemainingTitle;
    Ref<Text> m_TimeRemaining;
    Ref<ButtonScale> m_RetryButton;
    Ref<ButtonScale> m_CustomerServiceButton;
};

} // namespace Q7::ScriptCore
