#pragma once

#include "base/object/Callback.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "script/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace Q7::ScriptCore {

/// The number of buttons, and whether the close button shows: the types from 10 on have none.
enum class MsgBoxType
{
    Zero = 0,
    One = 1,
    Two = 2,
    ZeroNoClose = 10,
    OneNoClose = 11,
    TwoNoClose = 12,
};

enum class ButtonColorGroup
{
    Red,
    Blue,
    Green,
    Golden,
    RedGreen,
    RedGold,
    RedBlue,
    GreenGold,
    GreenBlue,
    GoldBlue,
    Default,
};

struct MsgBoxBtnParam
{
    std::string str;
    Action<const std::string&> func;
    std::string param;
    /// Whether the box hides before `func` runs.
    bool shouldHide = true;
};

struct MsgBoxInitData
{
    MsgBoxType Typ = MsgBoxType::OneNoClose;
    ButtonColorGroup ColorGroup = ButtonColorGroup::Default;
    std::string Title;
    std::string Content;
    std::optional<MsgBoxBtnParam> Btn1Data;
    std::optional<MsgBoxBtnParam> Btn2Data;
    /// UTC milliseconds; below 1 for no countdown. When it runs out, the game logs in again.
    std::int64_t EndTimeStamp = 0;
};

/// The boot scene's own message box, which works before and without the window manager. One box shows at a time; a
/// new one replaces it. The template "Boot/BootMessage" carries it. Main thread only.
///
///     BootMessage::ShowInternalErrorMessage([] { GameApp::I().Restart(); }, "LE_Wrong_Gate_Addr");
class BootMessage final : public Component
{
public:
    static void RegisterType();
    /// The instance of the boot scene; empty before it is made.
    static Ref<BootMessage> I() { return s_Instance; }

    void ShowMessage(MsgBoxType typ, std::string title, std::string content, std::optional<MsgBoxBtnParam> btn1data,
                     std::optional<MsgBoxBtnParam> btn2data, ButtonColorGroup colorGroup = ButtonColorGroup::Default,
                     std::int64_t endTimeStamp = 0);
    void Show();
    void Hide();
    bool IsShown() const;

    // ---- Ready-made boxes, shown on the instance. Their texts are localisation keys.

    static void ShowInternalErrorMessage(Action<> onClick, const std::string& content);
    static void ShowOtherDeviceLoginTip(Action<> onConfirm);
    static void PushNetDisconnectBox(Action<> onClick);
    /// A negative end time is a ban for ever.
    static void ShowAccountBannedTipMessage(std::int64_t endTimeStamp);
    static void ShowDiviceBannedTipMessage(std::int64_t endTimeStamp);
    static void ShowPatchUpdateMessage();
    static void ShowForceUpdateMessage();
    static void ShowAccountAlreadyBondMessage(Action<> onClick);
    static void ShowHotFixMessage(std::int64_t size, Action<> onCancel, Action<> onConfirm);
    /// Ends when the player has confirmed the download of `size` bytes.
    static Task<> ShowHotFixMessage(std::int64_t size);
    static void ShowTextMessage(const std::string& content, const std::string& title);
    static void ShowDownloadErrorMessage(Action<> onConfirm);
    /// Ends when the player has pressed the button, which then quits the game.
    static Task<> ShowDownloadErrorMessage();
    static void ShowServerMaintenanceTip(std::int64_t /*tipEndTime*/, bool /*bAllServerClosed*/) {}

    // Set in the scene.
    Ref<Node> Root;
    Ref<Node> BluredBG;
    Ref<Node> BG;
    Ref<Text> title;
    Ref<Text> content;
    Ref<Node> countDownRoot;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickBtn1() { OnClickBtn(m_BtnOneData); }
    void OnClickBtn2() { OnClickBtn(m_BtnTwoData); }
    void OnClickClose() { Hide(); }
    void OnClickBtn(const std::optional<MsgBoxBtnParam>& data);
    void ShowButtons();
    void UpdateCountDown();
    Ref<Node> Button(const char* name) const;

    static inline Ref<BootMessage> s_Instance;

    Ref<Node> m_BtnRoot;
    Ref<Node> m_BtnClose;
    Ref<Node> m_BtnOne;
    Ref<Node> m_BtnTwo;
    std::optional<MsgBoxBtnParam> m_BtnOneData;
    std::optional<MsgBoxBtnParam> m_BtnTwoData;
    MsgBoxInitData m_MessageData;
    Ref<Text> m_CountDownText;
    bool m_IsNeedCountDown = false;
};

} // namespace Q7::ScriptCore
