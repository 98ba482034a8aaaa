/*
 * Runs a panel where a player picks or types a GM command, sends it to the server and recalls
 * earlier ones. The rows are cloned from the commands in the panel's data, and typing filters them
 * by the first word. Selecting a row writes its name into the input field and swaps the list for a
 * detail view. Executing checks the words against the same data, sends them, then stores the line
 * in the preferences, from which the recent list is filled.
 */
#include "boot/gm/UIGM.h"

#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "core/frame/CoroutineMgr.h"
#include "engine/platform/Preferences.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "script/tips/FloatTips.h"
#include "ui/helpers/Clones.h"
#include "ui/helpers/Listeners.h"
#include "ui/helpers/Texts.h"

namespace Q7::ScriptGame::Gm {

using ScriptCore::FloatTips;

namespace {

void Tip(const std::string& text)
{
    FloatTips::I().FloatMsg(text);
}

// Turns no-break spaces into plain ones, since Words splits on the plain space only and would
// otherwise take a name and its argument as one word.
std::string Normalised(const std::string& text)
{
    return base::Replace(text, "\u00A0", " ");
}

// Reads the label whose node is called "Name", inactive ones included. A null item or a row
// without such a label gives an empty string.
std::string TextOf(const Ref<Node>& item)
{
    if (!item) {
        return "";
    }
    for (const Ref<QELText>& label : item->GetComponentsInChildren<QELText>(true)) {
        if (label->GetNode()->Name == "Name") {
            return label->GetText();
        }
    }
    return "";
}

} // namespace

// Runs of spaces yield no empty words, so "a  b " gives two words and blank input gives none.
std::vector<std::string> UIGM::Words(const std::string& text)
{
    return base::Split(Normalised(text), ' ', base::SplitOptions::RemoveEmpty);
}

// Gives nullopt when nothing is stored or the stored text isn't a JSON array. An empty array still
// gives an empty list, and elements that aren't strings are skipped.
std::optional<std::vector<std::string>> UIGM::ReadHistory()
{
    const std::string stored = engine::Preferences::GetString(GmRecentKey);
    const std::optional<base::Json> json = stored.empty() ? std::nullopt : base::Json::TryParse(stored);
    if (!json || !json->IsArray()) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (const base::Json& line : json->AsArray()) {
        if (line.IsString()) {
            lines.push_back(line.AsString());
        }
    }
    return lines;
}

void UIGM::AddGmHistory(const std::string& line)
{
    std::vector<std::string> lines = ReadHistory().value_or(std::vector<std::string>{});
    // Erasing before inserting moves a repeated line to the front instead of listing it twice.
    std::erase(lines, line);
    lines.insert(lines.begin(), line);
    if (lines.size() > kMaxHistory) {
        // The newest line is at the front, so the cut drops the oldest.
        lines.resize(kMaxHistory);
    }
    engine::Preferences::SetString(GmRecentKey, base::Json::ArrayOf(lines).Dump());
    engine::Preferences::Save();
}

void UIGM::OnLoad()
{
    V->OnBtnCloseClick = {this, &UIGM::OnCloseClick};
    V->OnBtnExecuteClick = {this, &UIGM::OnBtnExecuteClick};
    V->OnBtnRecentClick = {this, &UIGM::OnBtnRecentClick};
    V->GoSingleGm->SetActive(false);
    V->GoRecent->SetActive(false);
    V->GoRecentItem->SetActive(false);
    V->GoGmItem->SetActive(false);
    V->QELInputFieldInput->OnValueChanged.Add(this, [this](const std::string& text) { OnInputValueChanged(text); });
}

void UIGM::OnRefresh()
{
    UIWndOf::OnRefresh();
    for (const auto& [key, arguments] : GetData()->Cmds) {
        const auto& [name, shown] = key;
        // Rows are kept by name across refreshes. A name listed twice gets one row, from its first
        // entry, which is also the one GetCmdInfo finds.
        if (m_goes.contains(name)) {
            continue;
        }
        const Ref<Node> item = UIHelper::CloneAndSetParent(V->GoGmItem, V->GoGmItem->Parent());
        UIHelper::SetText(item, "Name", name);
        UIHelper::SetText(item, "Desc", shown);
        item->SetActive(true);
        UIHelper::ClearListener(item, EventTriggerType::Click, "BtnSelect");
        UIHelper::AddListener(item, EventTriggerType::Click, "BtnSelect",
                              {this, [this](const Ref<Node>& button, PointerData&) { OnBtnSelectClick(button); }});
        m_goes[name] = item;
    }
}

// The pointer leads into the panel's data and must not outlive it. Null means an unknown command,
// while an empty list means a known one that declares no arguments.
std::pair<std::string, const std::vector<std::string>*> UIGM::GetCmdInfo(const std::string& name) const
{
    for (const auto& [key, arguments] : GetData()->Cmds) {
        if (key.first == name) {
            return {key.second, &arguments};
        }
    }
    return {"", nullptr};
}

void UIGM::OnBtnExecuteClick()
{
    const std::string text = Normalised(V->QELInputFieldInput->GetText());
    const std::vector<std::string> words = Words(text);
    if (words.empty()) {
        Tip("请输入GM命令");
        return;
    }
    const auto [description, arguments] = GetCmdInfo(words[0]);
    if (!arguments) {
        Tip("不存在的GM命令 " + words[0]);
        return;
    }
    // The name counts as a word, so two declared arguments need three words. A command that
    // declares none accepts any number of extra words.
    if (!arguments->empty() && words.size() != arguments->size() + 1) {
        Tip("参数数量不对");
        return;
    }
    cspb::GMReq request;
    request.args = words;
    QEL::MessageMgr::Send(request, false);
    V->QELInputFieldInput->SetText("");
    AddGmHistory(text);
}

void UIGM::OnBtnSelectClick(const Ref<Node>& button)
{
    const Ref<Node> item = button ? button->Parent() : nullptr;
    const std::string name = TextOf(item);
    // Arguments already typed after this name are kept: with "foo 5" in the field, selecting "foo"
    // changes nothing.
    if (!V->QELInputFieldInput->GetText().starts_with(name + " ")) {
        V->QELInputFieldInput->SetText(name + " ");
    }
    const auto [description, arguments] = GetCmdInfo(name);
    // The views are switched after the text is set, because OnInputValueChanged shows the list
    // again while the field holds a single word.
    V->GoSingleGm->SetActive(true);
    V->GoGmList->SetActive(false);
    std::string detail = description + "\n";
    if (arguments && !arguments->empty()) {
        detail += "\n参数：\n";
        for (const std::string& argument : *arguments) {
            detail += "  " + argument + "\n";
        }
    }
    V->QELTextSingleGm->SetText(detail);
    QEL::CoroutineMgr::StartCoroutine(PutCaretAtTheEnd(V->QELInputFieldInput), {}, Ref<const Object>(this));
}

engine::Routine UIGM::PutCaretAtTheEnd(Ref<QELInputField> input)
{
    if (!input->IsFocused()) {
        input->Activate();
    }
    // A field may select its whole text once it has the focus, later in the frame; the caret goes to the end after.
    co_await engine::EndOfFrame();
    // The field may have gone while the routine waited, so it is checked again.
    if (input) {
        input->MoveTextEnd();
        input->UpdateLabel();
    }
}

void UIGM::OnInputValueChanged(const std::string& text)
{
    const std::vector<std::string> words = Words(text);
    const std::string first = words.empty() ? "" : base::ToLower(words[0]);
    for (const auto& [name, item] : m_goes) {
        // Matches anywhere in the name and ignores case: "ADD" keeps "ItemAdd". An empty field
        // shows every row.
        item->SetActive(first.empty() || base::Contains(base::ToLower(name), first));
    }
    // From the second word on the views stay as they are, so the details remain visible while
    // arguments are typed.
    if (words.size() <= 1) {
        V->GoRecent->SetActive(false);
        V->GoSingleGm->SetActive(false);
        V->GoGmList->SetActive(true);
    }
}

// Works as a toggle: opening remembers which view it hid, and closing brings that view back.
void UIGM::OnBtnRecentClick()
{
    if (V->GoRecent->ActiveSelf()) {
        if (m_recentPreGo) {
            m_recentPreGo->SetActive(true);
        }
        V->GoRecent->SetActive(false);
        return;
    }
    const std::optional<std::vector<std::string>> history = ReadHistory();
    if (!history) {
        Tip("没有最近的GM命令");
        return;
    }
    if (V->GoSingleGm->ActiveSelf()) {
        m_recentPreGo = V->GoSingleGm;
        V->GoSingleGm->SetActive(false);
    } else if (V->GoGmList->ActiveSelf()) {
        m_recentPreGo = V->GoGmList;
        V->GoGmList->SetActive(false);
    }
    V->GoRecent->SetActive(true);
    // Rows are reused between openings. All are hidden first, so those beyond a shorter history
    // don't show old lines.
    for (const Ref<Node>& item : m_recentGoes) {
        item->SetActive(false);
    }
    for (size_t index = 0; index < history->size(); ++index) {
        // Clones a row only when the existing ones run out: with three rows and five lines,
        // indexes 3 and 4 each add one.
        if (index == m_recentGoes.size()) {
            const Ref<Node> item = UIHelper::CloneAndSetParent(V->GoRecentItem, V->GoRecentItem->Parent());
            UIHelper::ClearListener(item, EventTriggerType::Click, "BtnSelect");
            UIHelper::AddListener(
                item, EventTriggerType::Click, "BtnSelect",
                {this, [this](const Ref<Node>& button, PointerData&) { OnRecentSelectClick(button); }});
            m_recentGoes.push_back(item);
        }
        m_recentGoes[index]->SetActive(true);
        UIHelper::SetText(m_recentGoes[index], "Name", (*history)[index]);
    }
}

// A recent row's label holds the whole line, so the arguments come back with the name. Nothing is
// sent until the player executes it.
void UIGM::OnRecentSelectClick(const Ref<Node>& button)
{
    V->QELInputFieldInput->SetText(TextOf(button ? button->Parent() : nullptr));
    V->GoRecent->SetActive(false);
}

void UIGM::OnCloseClick()
{
    OnCloseClickSelf();
}

} // namespace Q7::ScriptGame::Gm
