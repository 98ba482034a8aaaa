#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cspb {
class Polt;
class Story;
class StoryChoiceOptionNtf;
class StoryDelNtf;
class StoryNtf;
} // namespace cspb

namespace Q7::ScriptGame::Choice {

class UIChoiceData;

/// The player's live stories as the server announces them. Opens the story choice window on a plot, sends the
/// player's choice, and on the answer shows the choice result window or flies the gains home and moves on to the next
/// plot. Main thread only.
///
///     ChoiceMgr::I().OpenStory(storyId);
class ChoiceMgr final : public SingletonModule<ChoiceMgr>
{
public:
    struct MakeChoiceData
    {
        std::int64_t StoryId = 0;
        std::int32_t OptionId = 0;
        std::int32_t StoryCfgId = 0;
        /// The option's mini-game was lost.
        bool IsGameFail = false;
        /// Where the gains start flying: the chosen option's item.
        Vector3 StartPos;
        /// None: each icon flies to its own place on the HUD.
        std::optional<Vector3> EndPos;
    };

    void Init() override;
    void DeInit() override;

    /// With a plot, opens it as it is (a next plot that came with an answer); else the story's current plot, which
    /// must be live and not ended.
    void OpenStory(std::int64_t storyId, Ptr<cspb::Polt> storyPlot = {}, std::int32_t teamIndex = 0,
                   bool toggleDefaultVal = false, Action<bool> onToggle = {}, std::string toggleLangKeyId = {});
    /// Sends the choice; the server answers with `StoryChoiceOptionNtf`.
    void StoryMakeChoice(const MakeChoiceData& makeChoiceData);
    /// Leaves the city for the option's fishing game, which sends the choice when it ends.
    void JumpToMiniGame(std::int32_t gameId, const Ptr<UIChoiceData>& choiceData);
    /// The choice that a mini-game's outcome makes: `isWin` is the game's report that all its tasks were done.
    static MakeChoiceData MiniGameChoice(const UIChoiceData& choiceData, bool isWin);

    const OrderedMap<std::int64_t, Ptr<cspb::Story>>& GetAllChoice() const { return m_StoryDataDic; }
    /// The id of the first live story of that config id, or 0.
    std::int64_t GetStoryByCfgId(std::int32_t storyCfgId) const;

    std::int32_t CurrStoryCfgId() const { return m_CurrStoryCfgId; }
    std::int32_t CurrStoryOptionId() const { return m_CurrStoryOptionId; }
    std::int64_t CurrStoryId() const { return m_CurrStoryId; }

    /// Flies the assets and workers that the answer brought; nothing flies without a start.
    void PlayChoiceOptionFlyEffect(const cspb::StoryChoiceOptionNtf& optionNtf, std::optional<Vector3> startPos,
                                   std::optional<Vector3> endPos);

    void OnStoryNtf(const cspb::StoryNtf& ntf);
    void OnStoryDelNtf(const cspb::StoryDelNtf& ntf);
    void OnStoryChoiceOptionNtf(const cspb::StoryChoiceOptionNtf& ntf);

private:
    static void OpenUIChoice(const Ptr<UIChoiceData>& data);
    static void OpenUIChoiceResult(const Ptr<UIData>& data);
    /// Opens the answer's next plot, or ends the story when there is none.
    void Continue(std::int64_t storyId, const Ptr<cspb::Polt>& nextPlot, bool isEnd);
    void EndStory();

    OrderedMap<std::int64_t, Ptr<cspb::Story>> m_StoryDataDic;
    std::int32_t m_CurrStoryCfgId = 0;
    std::int32_t m_CurrStoryOptionId = 0;
    std::int64_t m_CurrStoryId = 0;
    std::optional<MakeChoiceData> m_MakeChoiceData;
    std::int32_t m_ExploreTeamIndex = 0;
};

} // namespace Q7::ScriptGame::Choice
