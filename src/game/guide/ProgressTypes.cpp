/*
 * Registers the function unlock, story choice and chapter task types, then their windows. Each of
 * the three types describes itself through its own RegisterType, while the four windows go to the
 * window registry together in a single call.
 */
#include "game/guide/ProgressTypes.h"

#include "game/guide/quest/ChapterTaskItemComponent.h"
#include "game/guide/quest/UIChapterTask.h"
#include "game/guide/story/UIChoice.h"
#include "game/guide/story/UIChoiceResult.h"
#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/UIFunctionOpen.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterProgressTypes()
{
    FunctionOpen::FunctionOpenComp::RegisterType();
    Choice::ChoiceConfig::RegisterType();
    ChapterTask::ChapterTaskItemComponent::RegisterType();
    WndRegistry::Register<Choice::UIChoice, Choice::UIChoiceResult, FunctionOpen::UIFunctionOpen,
                          ChapterTask::UIChapterTask>();
}

} // namespace Q7::ScriptGame
