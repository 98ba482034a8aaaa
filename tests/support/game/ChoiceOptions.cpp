/*
 * Searches the items shown by the open choice window and compares the option each one carries with
 * the wanted config id.
 */
#include "support/game/ChoiceOptions.h"

#include "game/guide/story/UIChoice.h"
#include "protocol/messages/story.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/window/WndMgr.h"

namespace test {

base::Ref<engine::Node> ShownChoiceOption(std::int32_t option)
{
    const auto list =
        QEL::UI::WndMgr::Get<Q7::ScriptGame::Choice::UIChoice>()->GetComponent<QEL::UI::QELLoopListView>("ChoiceList");
    for (const auto& item : list->ShownItems()) {
        const auto data = item->UserObjectData.As<cspb::PoltOption>();
        // An item that carries no option, or another kind of data, is passed over.
        if (data && data->cfgID == option) {
            return item->GetNode();
        }
    }
    return nullptr;
}

} // namespace test
