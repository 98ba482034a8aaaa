/*
 * Keeps the server's stories in a map by id and drives one round of choosing after another.
 * OpenStory puts a plot into the choice window, StoryMakeChoice remembers the choice and sends it,
 * and OnStoryChoiceOptionNtf takes the answer. The answer either opens the result window, which
 * continues when closed, or flies the gains and continues at once. Continue then opens the next
 * plot or ends the story. The remembered choice links a request with its answer, because the start
 * and end of the flight come from it.
 */
#include "game/guide/story/ChoiceMgr.h"

#include "config/store/RowOrNone.h"
#include "config/tables/common.h"
#include "config/tables/story.h"
#include "core/log/D.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/story/ChoiceTypes.h"
#include "game/guide/story/UIChoice.h"
#include "game/guide/story/UIChoiceResult.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/common.h"
#include "protocol/messages/story.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Choice {
namespace {

// An option whose EffectShowType has this value gets the result window; any other value gets the
// flying icons.
constexpr std::int32_t kShowResultWindow = 1;

} // namespace

void ChoiceMgr::Init()
{
    MessageMgr::RegisterMsg(this, &ChoiceMgr::OnStoryNtf);
    MessageMgr::RegisterMsg(this, &ChoiceMgr::OnStoryDelNtf);
    MessageMgr::RegisterMsg(this, &ChoiceMgr::OnStoryChoiceOptionNtf);
}

void ChoiceMgr::DeInit()
{
    m_StoryDataDic.clear();
    MessageMgr::UnregisterMsg(this);
}

void ChoiceMgr::OnStoryNtf(const cspb::StoryNtf& ntf)
{
    for (const Ptr<cspb::Story>& story : ntf.stories) {
        if (story) {
            // Inserts or replaces by id, so a repeated announcement updates its story and leaves
            // the others in the map.
            m_StoryDataDic[story->id] = story;
        }
    }
}

void ChoiceMgr::OnStoryDelNtf(const cspb::StoryDelNtf& ntf)
{
    for (const std::int64_t id : ntf.storyIDs) {
        m_StoryDataDic.erase(id);
    }
}

void ChoiceMgr::OpenStory(std::int64_t storyId, Ptr<cspb::Polt> storyPlot, std::int32_t teamIndex,
                          bool toggleDefaultVal, Action<bool> onToggle, std::string toggleLangKeyId)
{
    m_ExploreTeamIndex = teamIndex;
    const Ptr<UIChoiceData> data = New<UIChoiceData>();
    data->StoryId = storyId;
    data->ExploreTeamIndex = teamIndex;
    // A given plot is shown without a look into the map, so the story need not be in it.
    if (storyPlot) {
        data->CurPlot = std::move(storyPlot);
        OpenUIChoice(data);
        return;
    }
    const auto found = m_StoryDataDic.find(storyId);
    if (found == m_StoryDataDic.end() || !found->second) {
        D::Error("the story with id:{0} not exist.Please check from server.", storyId);
        return;
    }
    if (found->second->isEnd) {
        D::Error("the story with id:{0} has ended,can not open story.Please check.", storyId);
        return;
    }
    data->CurPlot = found->second->curPolt;
    data->OnToggleChange = std::move(onToggle);
    data->ChoiceToggleVal = toggleDefaultVal;
    data->ChoiceToggleText = std::move(toggleLangKeyId);
    OpenUIChoice(data);
}

void ChoiceMgr::StoryMakeChoice(const MakeChoiceData& makeChoiceData)
{
    // Stored before sending, since the answer's handler reads the flight positions from it.
    m_MakeChoiceData = makeChoiceData;
    m_CurrStoryId = makeChoiceData.StoryId;
    m_CurrStoryOptionId = makeChoiceData.OptionId;
    m_CurrStoryCfgId = makeChoiceData.StoryCfgId;
    const Ptr<cspb::StoryChoiceOptionReq> request = New<cspb::StoryChoiceOptionReq>();
    request->storyID = makeChoiceData.StoryId;
    request->optionID = makeChoiceData.OptionId;
    request->isFail = makeChoiceData.IsGameFail;
    MessageMgr::Send(request);
}

void ChoiceMgr::JumpToMiniGame(std::int32_t gameId, const Ptr<UIChoiceData>& choiceData)
{
    if (!choiceData || !FishingGame::FishingGameMgr::City2FishingGame) {
        D::G("STORY").Warning("the fishing game {0} of story {1} cannot be played now", gameId,
                              choiceData ? choiceData->StoryId : 0);
        return;
    }
    // The callback holds the data pointer, and the option is read from DataExt only when the game
    // ends, so the extension must still be in place then.
    FishingGame::FishingGameMgr::City2FishingGame(
        FishingGame::FishingGameMgr::StoryEntry{choiceData->StoryId, gameId, [this, choiceData](bool isWin) {
                                                    StoryMakeChoice(MiniGameChoice(*choiceData, isWin));
                                                }});
}

ChoiceMgr::MakeChoiceData ChoiceMgr::MiniGameChoice(const UIChoiceData& choiceData, bool isWin)
{
    MakeChoiceData choice;
    choice.StoryId = choiceData.StoryId;
    // Without the extension the option and config ids stay 0; only the story id and the outcome
    // are filled in.
    if (const Ptr<UIChoiceDataExt>& ext = choiceData.DataExt) {
        choice.OptionId = ext->OptionId;
        choice.StoryCfgId = ext->StoryCfgId;
        choice.StartPos = ext->LastOptionPos;
    }
    // The game reports a win; the server's flag says that the game was lost.
    choice.IsGameFail = !isWin;
    return choice;
}

std::int64_t ChoiceMgr::GetStoryByCfgId(std::int32_t storyCfgId) const
{
    // Walks the map entry by entry, as its key is the story id and not the config id. Null entries
    // are skipped.
    for (const auto& [id, story] : m_StoryDataDic) {
        if (story && story->cfgID == storyCfgId) {
            return id;
        }
    }
    return 0;
}

void ChoiceMgr::OnStoryChoiceOptionNtf(const cspb::StoryChoiceOptionNtf& ntf)
{
    const Ptr<XCfg::StoryPlotOption> option = Cfg::RowOrNone<XCfg::StoryPlotOption>(ntf.optionID);
    // Copied out of the message, because the result window's callback runs Continue later, when
    // the reference may no longer be valid.
    const Ptr<cspb::Polt> nextPlot = ntf.curPolt;
    const std::int64_t storyId = ntf.storyID;
    const bool isEnd = ntf.isEnd;
    if (option && option->EffectShowType == kShowResultWindow) {
        WndMgr::Hide<UIChoice>();
        const Ptr<UIChoiceResultData> data = New<UIChoiceResultData>();
        data->ChoiceNtf = New<cspb::StoryChoiceOptionNtf>(ntf);
        data->ExploreTeamIndex = m_ExploreTeamIndex;
        data->OnCloseChoiceResult = {this, [this, storyId, nextPlot, isEnd] { Continue(storyId, nextPlot, isEnd); }};
        OpenUIChoiceResult(data);
        return;
    }
    // Both stay empty until a first choice has been made, and without a start nothing flies.
    std::optional<Vector3> start;
    std::optional<Vector3> end;
    if (m_MakeChoiceData) {
        start = m_MakeChoiceData->StartPos;
        end = m_MakeChoiceData->EndPos;
    }
    PlayChoiceOptionFlyEffect(ntf, start, end);
    Continue(storyId, nextPlot, isEnd);
}

void ChoiceMgr::Continue(std::int64_t storyId, const Ptr<cspb::Polt>& nextPlot, bool isEnd)
{
    // The end flag wins over a plot: an answer with both still ends the story.
    if (nextPlot && !isEnd) {
        OpenStory(storyId, nextPlot);
    } else {
        EndStory();
    }
}

void ChoiceMgr::EndStory()
{
    // Puts the ids that the getters report back to 0, their value before any choice.
    m_ExploreTeamIndex = 0;
    m_CurrStoryCfgId = 0;
    m_CurrStoryOptionId = 0;
    m_CurrStoryId = 0;
    WndMgr::Hide<UIChoice>();
}

void ChoiceMgr::PlayChoiceOptionFlyEffect(const cspb::StoryChoiceOptionNtf& optionNtf, std::optional<Vector3> startPos,
                                          std::optional<Vector3> endPos)
{
    if (!startPos) {
        return;
    }
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    for (const Ptr<cspb::PlayerEffect>& effect : optionNtf.effects) {
        // Only added assets and workers fly; other effects in the answer are passed over.
        if (effect && (effect->effectType == kinds.AssetAdd() || effect->effectType == kinds.WorkerAdd())) {
            FlyIcon::FlyIconMgr::I().ShowFromUI(effect->id, effect->val, *startPos, endPos);
        }
    }
}

void ChoiceMgr::OpenUIChoice(const Ptr<UIChoiceData>& data)
{
    // An open window takes the new plot in place through a refresh, so moving from plot to plot
    // doesn't show it a second time.
    if (const Ptr<UIChoice> open = WndMgr::Get<UIChoice>(); open && open->IsLogicShown()) {
        open->SetInitData(data);
        open->Refresh();
        return;
    }
    WndMgr::Show<UIChoice>(data);
}

void ChoiceMgr::OpenUIChoiceResult(const Ptr<UIData>& data)
{
    if (const Ptr<UIChoiceResult> open = WndMgr::Get<UIChoiceResult>(); open && open->IsLogicShown()) {
        open->SetInitData(data);
        open->Refresh();
        return;
    }
    WndMgr::Show<UIChoiceResult>(data);
}

} // namespace Q7::ScriptGame::Choice
