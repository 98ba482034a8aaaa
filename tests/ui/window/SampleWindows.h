/*
 * Supplies the sample windows, their templates and the fixture shared by the window tests. UINote
 * has a view and data and logs its hooks, so a test can compare a window's whole life with a list
 * of words. The other windows have no view and differ in template, cache and blur settings. The
 * fixture starts the UI with these templates and keeps its own log of windows shown and hidden.
 */
#pragma once

#include "core/events/EventMgr.h"
#include "engine/ui/text/Text.h"
#include "support/ui/WindowTest.h"
#include "ui/root/UIRootMgr.h"

#include <string>
#include <vector>

namespace test::windows {

using namespace QEL;
using namespace QEL::UI;

using Lines = std::vector<std::string>;

// Nodes are found by name from the views and the tests, so a rename here has to be repeated there.
// Slot is where the tests hang their sub-panels.
inline constexpr const char* kTemplates = R"(
template Note:
  use: Window
  title: Harbour log
  /Message: {use: Label, text: "-"}
  /Slot: {use: Sized, size: [0, 120]}
  /OkBtn: {use: Button, text: OK}
template Bar: {use: Overlay, order: HUD, cache: Fixed, area: [Top, Bottom], /Pad: {use: Button, anchor: bottom}}
template Once: {use: Modal, cache: NoCache, UIConfig: {Mask: {ClickClose: false, DragClose: true, BlurPanelAlpha: 51}}}
template Long: {use: Page, /List: {use: ScrollList, "/Btn${i}": {each: {i: [1, 2, 3, 4, 5, 6, 7, 8, 9]}, use: Button}}}
template Plain: {use: Screen}
template Panel: {size: 100, /Btn: {use: Button, active: false}, /Tap: {use: Surface, size: 40, anchor: bottom, EventTriggerListenerWithoutDrag:}}
)";

struct TEventTide
{};

struct NoteData : UIData
{
    explicit NoteData(std::string message) : Message(std::move(message)) {}

    std::string Message;
};

struct NoteView : UIView
{
    NoteView() : UIView("Note") {}

    UIBind<Text> Message{this, "Message"};
    // Paths start at the window's root: the button declared directly in Note is reached below
    // contentBg, which the Window base puts around it.
    UIClick OnOkClick{this, "contentBg/OkBtn"};
    UIClick OnCloseClick{this, "CloseBtn"};
};

/// Writes down its hooks, and throws from the one named `FailIn`.
class UINote : public UIWndOf<NoteView, NoteData>
{
public:
    // Hands over the log and empties it, so the next call returns only what has happened since.
    Lines TakeCalls() { return std::exchange(m_Calls, {}); }

    std::string FailIn;

protected:
    // The hook is logged before the throw, so a failing hook still appears in the list.
    void Note(const std::string& hook)
    {
        m_Calls.push_back(hook);
        if (hook == FailIn) {
            throw std::runtime_error("failed in " + hook);
        }
    }

    void OnLoad() override
    {
        // Noted before anything else, so when "load" is made to fail the buttons stay without
        // handlers.
        Note("load");
        V->OnOkClick = {this, [this] { Note("ok"); }};
        V->OnCloseClick = {this, &UINote::OnCloseClickSelf};
    }

    void OnRefresh() override
    {
        Note("refresh");
        // A window may be opened without data, in which case the message is emptied and no old
        // text remains.
        V->Message->SetText(GetData() ? GetData()->Message : "");
    }

    void OnRegisterEvents() override
    {
        Note("register");
        // "tide" appears in the log only while this registration holds, which shows when a window
        // listens to events.
        EventMgr::I().RegisterEvent<TEventTide>(this, [this] { Note("tide"); });
    }

    void OnSetInitData() override { Note("data"); }
    void OnRenderShown() override { Note("render"); }
    void OnShown() override { Note("shown"); }
    void Update(float) override { Note("update"); }
    void OnHidden() override { Note("hidden"); }
    void OnRenderClose() override { Note("unrender"); }
    // The flag must already be set when this hook runs. If it is not, the different wording makes
    // the comparison of the logs fail.
    void OnDestroyed() override { Note(IsDestroyed() ? "destroyed" : "destroyed, but not flagged yet"); }

private:
    Lines m_Calls;
};

/// Windows without a view.
class BareWindow : public UIWnd
{
protected:
    explicit BareWindow(std::string path)
    {
        assetPath = std::move(path);
        SyncLoad = true;
    }
};

struct UIBar : BareWindow
{
    // The Bar template says "cache: Fixed" while the constructor sets NoCache, so a test can tell
    // which of the two holds.
    UIBar() : BareWindow("Bar") { m_CacheType = UICacheType::NoCache; }
};

struct UIOnce : BareWindow
{
    UIOnce() : BareWindow("Once") {}
};

struct UIPlain : BareWindow
{
    UIPlain() : BareWindow("Plain") { m_AddBlurPanel = false; }
};

class SampleWindowsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        StartUi(kTemplates);
        EventMgr::I().RegisterEvent(
            "Test", [this](const TEventOnWindowShow& event) { Events.push_back("+" + event.ui->Name); });
        // Shown windows are logged with "+" and hidden ones with "-", so "+UINote" followed by
        // "-UINote" reads as one opening and closing. The show event carries the window itself,
        // the hide event just its name.
        EventMgr::I().RegisterEvent("Test",
                                    [this](const TEventOnWindowHide& event) { Events.push_back("-" + event.UIName); });
    }

    static Ptr<NoteData> Saying(std::string message) { return New<NoteData>(std::move(message)); }
    // Counts the nodes directly below the UI root, so a window's node that was left behind can be
    // noticed.
    static int WindowRoots() { return UIRootMgr::I().UIRoot->ChildCount(); }

    Lines Events;
};

} // namespace test::windows
