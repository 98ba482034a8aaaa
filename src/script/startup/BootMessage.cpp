/*
 * Shows one message box with up to two buttons and an optional countdown. The ready-made boxes go
 * through ShowOn or straight to ShowMessage, which stores the whole message and lets Show fill the
 * scene's nodes from it. A press comes back through OnClickBtn, which hides the box and runs the
 * button's action. While a countdown is on, Update checks it each frame and logs in again when the
 * time is up. The task versions wait for a flag that the button's action sets.
 */
#include "script/startup/BootMessage.h"

#include "base/text/Format.h"
#include "base/time/Clock.h"
#include "core/app/GameApp.h"
#include "core/app/PlatformUtil.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Text.h"
#include "ui/helpers/Listeners.h"
#include "ui/helpers/TimeTexts.h"
#include "ui/root/UICamera.h"
#include "ui/widgets/text/UniformText.h"

#include <memory>

namespace Q7::ScriptCore {
namespace {

constexpr const char* kButtonGroup = "Board/Content/ButtonGroup/";
// ShowButtons hides these before it shows its choice, so every name that ButtonsOf can return has
// to be listed, or a button of the previous box would stay visible.
constexpr const char* kButtonNames[] = {"BtnBlueM1", "BtnGreenM2", "BtnRedM1", "BtnGreenM1", "BtnGoldM1", "BtnGoldM2"};

// `One` is used by a box with a single button, `First` and `Second` by a box with two.
struct ButtonChoice
{
    const char* One;
    const char* First;
    const char* Second;
};

// The single-colour groups set the colour of a lone button and share the blue and red pair; the
// two-colour groups name the pair and use blue for a lone button. `First` and `Second` must
// differ, because both are set up on the node of that name and the second would overwrite the
// first.
ButtonChoice ButtonsOf(ButtonColorGroup group)
{
    switch (group) {
    case ButtonColorGroup::Red:
        return {"BtnRedM1", "BtnBlueM1", "BtnRedM1"};
    case ButtonColorGroup::Blue:
        return {"BtnBlueM1", "BtnBlueM1", "BtnRedM1"};
    case ButtonColorGroup::Green:
        return {"BtnGreenM1", "BtnBlueM1", "BtnRedM1"};
    case ButtonColorGroup::Golden:
        return {"BtnGoldM1", "BtnBlueM1", "BtnRedM1"};
    case ButtonColorGroup::RedGreen:
        return {"BtnBlueM1", "BtnRedM1", "BtnGreenM1"};
    case ButtonColorGroup::RedGold:
        return {"BtnBlueM1", "BtnRedM1", "BtnGoldM1"};
    case ButtonColorGroup::RedBlue:
        return {"BtnBlueM1", "BtnRedM1", "BtnBlueM1"};
    case ButtonColorGroup::GreenGold:
        return {"BtnBlueM1", "BtnGreenM1", "BtnGoldM1"};
    case ButtonColorGroup::GreenBlue:
        return {"BtnBlueM1", "BtnGreenM1", "BtnBlueM1"};
    case ButtonColorGroup::GoldBlue:
        return {"BtnBlueM1", "BtnGoldM1", "BtnBlueM1"};
    default:
        return {"BtnBlueM1", "BtnGoldM1", "BtnBlueM1"};
    }
}

int ButtonCount(MsgBoxType type)
{
    const int value = static_cast<int>(type);
    // The types from 10 on carry the count in the last digit: OneNoClose, 11, gives 1, and Two, 2,
    // stays 2.
    return value >= 10 ? value - 10 : value;
}

std::string L(const std::string& key)
{
    return LocalizationMgr::Get(key);
}

/// A button that runs `action` and hides the box.
MsgBoxBtnParam Press(std::string key, Action<> action)
{
    // The label is translated now, not at the press. `shouldHide` keeps its default, so the box is
    // already hidden when the action runs. An empty action gives a button that only closes the
    // box.
    return {.str = L(key), .func = [action = std::move(action)](const std::string&) {
                if (action) {
                    action();
                }
            }};
}

// Translates the title key but takes the content as finished text, so callers translate that
// themselves. Without an instance the message is only logged and none of the actions will run.
void ShowOn(MsgBoxType type, ButtonColorGroup group, const std::string& titleKey, std::string content,
            std::optional<MsgBoxBtnParam> first, std::optional<MsgBoxBtnParam> second = std::nullopt,
            std::int64_t endTimeStamp = 0)
{
    const Ref<BootMessage> box = BootMessage::I();
    if (!box) {
        D::Error("The boot message box is missing: {0}", content);
        return;
    }
    box->ShowMessage(type, titleKey.empty() ? std::string() : L(titleKey), std::move(content), std::move(first),
                     std::move(second), group, endTimeStamp);
}

void Quit()
{
    GameApp::I()->QuitAPP();
}

void ReLogin()
{
    GameApp::I()->ReLogin(true);
}

void SetClick(const Ref<Node>& node, PointerHandler handler)
{
    if (node) {
        // Removing first keeps a second call from leaving two handlers on the node.
        UIHelper::RemoveListener(node, EventTriggerType::Click);
        UIHelper::AddListener(node, EventTriggerType::Click, std::move(handler));
    }
}

void SetLabel(const Ref<Node>& button, const std::string& label)
{
    const Ref<Node> text = button ? button->Find("UniformText") : nullptr;
    // A button may carry either kind of text component; UniformText is preferred. A button without
    // the text node keeps its look, and nothing fails.
    if (const Ref<UniformText> uniform = text ? text->GetComponent<UniformText>() : nullptr) {
        uniform->SetText(label);
    } else if (const Ref<Text> plain = text ? text->GetComponent<Text>() : nullptr) {
        plain->SetText(label);
    }
}

// Looks at the flag once per frame. The pointer is taken by value, so the flag lives as long as
// the waiting task, even after the box has dropped the action that sets it.
Task<> WaitUntilSet(std::shared_ptr<bool> flag)
{
    while (!*flag) {
        co_await NextFrame();
    }
}

} // namespace

void BootMessage::RegisterType()
{
    Reflect<BootMessage, Component>("BootMessage")
        .Field("Root", &BootMessage::Root)
        .Field("BluredBG", &BootMessage::BluredBG)
        .Field("BG", &BootMessage::BG)
        .Field("title", &BootMessage::title)
        .Field("content", &BootMessage::content)
        .Field("countDownRoot", &BootMessage::countDownRoot);
}

void BootMessage::Awake()
{
    // A box that awakes later takes the place of an earlier one.
    s_Instance = this;
    if (const Ref<Canvas> canvas = GetNode()->GetComponent<Canvas>()) {
        canvas->SetCamera(UICamera::Instance());
        canvas->SetMode(CanvasMode::ScreenSpaceCamera);
    }
}

void BootMessage::Start()
{
    // Show and ShowButtons look these nodes up again if they are still empty, as a message can be
    // shown before Start has run.
    if (Root) {
        m_BtnClose = Root->Find("Board/Content/BG/BtnClose");
        m_BtnRoot = Root->Find("Board");
    }
    SetClick(m_BtnClose, {this, &BootMessage::OnClickClose});
}

void BootMessage::OnDestroy()
{
    // Cleared only while it still points here, so that destroying an old box does not drop a newer
    // one that has taken over.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

Ref<Node> BootMessage::Button(const char* name) const
{
    return Root ? Root->Find(std::string(kButtonGroup) + name) : nullptr;
}

void BootMessage::ShowMessage(MsgBoxType typ, std::string title, std::string content,
                              std::optional<MsgBoxBtnParam> btn1data, std::optional<MsgBoxBtnParam> btn2data,
                              ButtonColorGroup colorGroup, std::int64_t endTimeStamp)
{
    // The message is replaced as a whole, so no button, title or end time of the last one remains.
    m_MessageData = {
        .Typ = typ,
        .ColorGroup = colorGroup,
        .Title = std::move(title),
        .Content = std::move(content),
        .Btn1Data = std::move(btn1data),
        .Btn2Data = std::move(btn2data),
        .EndTimeStamp = endTimeStamp,
    };
    Show();
}

bool BootMessage::IsShown() const
{
    return Root && Root->ActiveSelf();
}

void BootMessage::Show()
{
    // The message stays stored, but nothing is shown.
    if (!Root) {
        D::Error("The boot message box has no root");
        return;
    }
    Root->SetActive(true);
    if (!m_BtnRoot) {
        m_BtnRoot = Root->Find("Board");
    }
    if (m_BtnRoot) {
        m_BtnRoot->SetActive(true);
    }
    for (const Ref<Node>& background : {BG, BluredBG}) {
        if (background) {
            background->SetActive(false);
        }
    }
    if (title) {
        // The title's parent is switched, so an empty title also hides whatever else sits under
        // that node.
        const Ref<Node> parent = title->GetNode()->Parent();
        if (parent) {
            parent->SetActive(!m_MessageData.Title.empty());
        }
        if (!m_MessageData.Title.empty()) {
            title->SetText(m_MessageData.Title);
        }
    }
    if (content) {
        content->SetText(m_MessageData.Content);
    }
    if (const Ref<Node> service = Root->Find("Board/Content/ContService/txt")) {
        if (const Ref<Text> label = service->GetComponent<Text>()) {
            label->SetText(L("customer_service"));
        }
    }
    ShowButtons();

    // Zero, the default, and negative end times mean no countdown.
    m_IsNeedCountDown = m_MessageData.EndTimeStamp >= 1;
    if (countDownRoot) {
        countDownRoot->SetActive(m_IsNeedCountDown);
        const Ref<Node> time = countDownRoot->Find("time");
        m_CountDownText = time ? time->GetComponent<Text>() : nullptr;
    }
    // Fills in the time at once instead of at the next Update. It comes last because an end time
    // already past hides the box again, which must also undo the button set-up above.
    if (m_IsNeedCountDown) {
        UpdateCountDown();
    }
}

void BootMessage::ShowButtons()
{
    for (const char* name : kButtonNames) {
        if (const Ref<Node> button = Button(name)) {
            button->SetActive(false);
        }
    }
    if (!m_BtnClose) {
        m_BtnClose = Root->Find("Board/Content/BG/BtnClose");
    }
    if (m_BtnClose) {
        m_BtnClose->SetActive(static_cast<int>(m_MessageData.Typ) < 11);
    }
    const ButtonChoice choice = ButtonsOf(m_MessageData.ColorGroup);
    const int count = ButtonCount(m_MessageData.Typ);
    // A box without buttons leaves both empty, and setUp then skips them.
    m_BtnOne = count == 1 ? Button(choice.One) : (count == 2 ? Button(choice.First) : nullptr);
    m_BtnTwo = count == 2 ? Button(choice.Second) : nullptr;
    m_BtnOneData = m_MessageData.Btn1Data;
    m_BtnTwoData = m_MessageData.Btn2Data;

    // Showing a box again replaces the handlers of the last one, so that a press is heard once.
    const auto setUp = [](const Ref<Node>& button, const std::optional<MsgBoxBtnParam>& data, PointerHandler handler) {
        if (!button) {
            return;
        }
        button->SetActive(true);
        UIHelper::RemoveListener(button, EventTriggerType::Click);
        // Without data the button is visible, but it keeps its label and has no handler.
        if (data) {
            SetLabel(button, data->str);
            UIHelper::AddListener(button, EventTriggerType::Click, std::move(handler));
        }
    };
    setUp(m_BtnOne, m_BtnOneData, {this, &BootMessage::OnClickBtn1});
    setUp(m_BtnTwo, m_BtnTwoData, {this, &BootMessage::OnClickBtn2});
}

void BootMessage::Hide()
{
    for (const Ref<Node>& button : {m_BtnOne, m_BtnTwo}) {
        if (button) {
            UIHelper::RemoveListener(button, EventTriggerType::Click);
        }
    }
    if (Root) {
        Root->SetActive(false);
    }
    // Also stops the countdown, so a box closed by hand no longer leads to a new login when its
    // time comes.
    m_IsNeedCountDown = false;
}

void BootMessage::OnClickBtn(const std::optional<MsgBoxBtnParam>& data)
{
    if (!data) {
        return;
    }
    // A copy, because `func` may show another box, which overwrites the member that `data` refers
    // to.
    const MsgBoxBtnParam pressed = *data;
    // Hiding comes before `func`; the other way round, a box that `func` opens would be hidden at
    // once.
    if (pressed.shouldHide) {
        Hide();
    }
    if (pressed.func) {
        pressed.func(pressed.param);
    }
}

void BootMessage::Update()
{
    if (m_IsNeedCountDown) {
        UpdateCountDown();
    }
}

void BootMessage::UpdateCountDown()
{
    // Both times are in milliseconds: an end of 10000 at 7500 leaves 2500 for the text.
    const std::int64_t remaining = m_MessageData.EndTimeStamp - Clock::UnixMilliseconds();
    if (remaining > 0) {
        if (m_CountDownText) {
            m_CountDownText->SetText(UIHelper::GetFormatTime(remaining));
        }
        return;
    }
    // Hide clears the countdown flag, so the new login is asked for once and not again in every
    // following frame.
    Hide();
    GameApp::I()->ReLogin(false);
    D::Error("On Time end ReLogin!");
}

// ---- Ready-made boxes

void BootMessage::ShowInternalErrorMessage(Action<> onClick, const std::string& content)
{
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Default, "prompt_title", content,
           Press("retry_cap", std::move(onClick)));
}

void BootMessage::ShowOtherDeviceLoginTip(Action<> onConfirm)
{
    // The caller's action runs first and the game quits after it, so the action cannot prevent the
    // quit.
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Default, "LC_MENU_prompt_title",
           L("LC_MENU_account_login_other_device"), Press("LC_MENU_confirm_cap", [onConfirm] {
               if (onConfirm) {
                   onConfirm();
               }
               Quit();
           }));
}

void BootMessage::PushNetDisconnectBox(Action<> onClick)
{
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Default, "LC_MENU_server_disconnected_title",
           L("LC_MENU_server_disconnected_desc"), Press("LC_MENU_reconnect_cap", std::move(onClick)));
}

void BootMessage::ShowAccountBannedTipMessage(std::int64_t endTimeStamp)
{
    // A negative end time picks the text for a permanent ban and, being below 1, also shows no
    // countdown. From 1 on, the box counts down and logs in again by itself unless the player
    // confirms earlier.
    const char* key = endTimeStamp < 0 ? "LC_IGAME_Banned_permanent_player" : "LC_IGAME_Banned_player";
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::GreenBlue, "LC_MENU_prompt_title", L(key),
           Press("LC_MENU_confirm_cap", &ReLogin), std::nullopt, endTimeStamp);
}

void BootMessage::ShowDiviceBannedTipMessage(std::int64_t endTimeStamp)
{
    // The text is the same for every end time; only the countdown depends on it.
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::GreenBlue, "LC_MENU_prompt_title", L("LC_IGAME_Banned_equipment"),
           Press("LC_MENU_confirm_cap", &ReLogin), std::nullopt, endTimeStamp);
}

void BootMessage::ShowPatchUpdateMessage()
{
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Default, "prompt_title", L("ingame_need_dlc"),
           Press("go_to", &Quit));
}

void BootMessage::ShowForceUpdateMessage()
{
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Default, "prompt_title", L("need_new_version"),
           Press("go_to", &PlatformUtil::OpenMarket));
}

void BootMessage::ShowAccountAlreadyBondMessage(Action<> onClick)
{
    // With RedBlue the first button, cancel, is red and the second, confirm, is blue. Cancel has
    // no action and just closes the box.
    ShowOn(MsgBoxType::TwoNoClose, ButtonColorGroup::RedBlue, "LC_MENU_prompt_title", L("LC_MENU_account_bind_bound"),
           Press("LC_MENU_cancel", {}), Press("LC_MENU_confirm", std::move(onClick)));
}

void BootMessage::ShowHotFixMessage(std::int64_t size, Action<> /*onCancel*/, Action<> onConfirm)
{
    // Bytes to units of 1024 * 1024, with two decimals: 1572864 bytes are shown as 1.50M.
    const double megabytes = static_cast<double>(size) / (1024.0 * 1024.0);
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Blue, "prompt_title",
           LocalizationMgr::Format("need_dlc", Format("{0:F2}M", megabytes)),
           Press("confirm_cap", std::move(onConfirm)));
}

Task<> BootMessage::ShowHotFixMessage(std::int64_t size)
{
    // Shared between this task and the button's action, since either may be gone before the other.
    const auto confirmed = std::make_shared<bool>(false);
    ShowHotFixMessage(size, {}, [confirmed] { *confirmed = true; });
    co_await WaitUntilSet(confirmed);
}

void BootMessage::ShowTextMessage(const std::string& content, const std::string& title)
{
    const Ref<BootMessage> box = I();
    if (!box) {
        D::Error("The boot message box is missing: {0}", content);
        return;
    }
    // Goes past ShowOn because the title here is finished text, which ShowOn would take for a key.
    // Only the button's label is translated.
    box->ShowMessage(MsgBoxType::OneNoClose, title, content,
                     MsgBoxBtnParam{.str = L("LC_MENU_confirm_cap"), .func = [](const std::string&) { Quit(); }},
                     std::nullopt);
}

void BootMessage::ShowDownloadErrorMessage(Action<> onConfirm)
{
    // As the box hides before its action, the order at a press is hide, `onConfirm`, quit.
    ShowOn(MsgBoxType::OneNoClose, ButtonColorGroup::Default, "prompt_title", L("server_disconnected_desc"),
           Press("retry", [onConfirm] {
               if (onConfirm) {
                   onConfirm();
               }
               Quit();
           }));
}

Task<> BootMessage::ShowDownloadErrorMessage()
{
    const auto confirmed = std::make_shared<bool>(false);
    // The flag is set just before the quit in the same press, so the waiting task goes on in a
    // later frame, after the quit has been requested.
    ShowDownloadErrorMessage([confirmed] { *confirmed = true; });
    co_await WaitUntilSet(confirmed);
}

} // namespace Q7::ScriptCore
