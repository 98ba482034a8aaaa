#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "game/Fwd.h"
#include "ui/window/UIData.h"

#include <cstdint>
#include <string>

namespace cspb {
class Polt;
class StoryChoiceOptionNtf;
} // namespace cspb

namespace Q7::ScriptGame::Choice {

/// What an option of the mini-game kind leaves behind while the game runs, so that the choice is sent on return.
class UIChoiceDataExt final : public Object
{
public:
    std::int32_t StoryCfgId = 0;
    std::int32_t OptionId = 0;
    bool IsMiniGameBack = false;
    bool IsGameFail = false;
    Vector3 LastOptionPos;
};

/// The plot that the story choice window shows, and the toggle row that a caller may ask for.
class UIChoiceData final : public UIData
{
public:
    std::int64_t StoryId = 0;
    Ptr<cspb::Polt> CurPlot;
    std::int32_t ExploreTeamIndex = 0;
    /// None: no toggle row.
    Action<bool> OnToggleChange;
    bool ChoiceToggleVal = false;
    std::string ChoiceToggleText;
    Ptr<UIChoiceDataExt> DataExt;
};

/// The server's answer to a choice, shown by the choice result window.
class UIChoiceResultData final : public UIData
{
public:
    Ptr<cspb::StoryChoiceOptionNtf> ChoiceNtf;
    std::int32_t ExploreTeamIndex = 0;
    /// Runs after the window has closed.
    Action<> OnCloseChoiceResult;
};

} // namespace Q7::ScriptGame::Choice
