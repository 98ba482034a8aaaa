#pragma once

#include "game/Fwd.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/view/UIView.h"
#include "ui/window/UIContainer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Q7::ScriptGame {

class UIAllotBorderItemContainer;

struct UIPopWorkerSelectContainerView : UIView
{
    UIPopWorkerSelectContainerView() : UIView("Worker/Container/UIPopWorkerSelectContainer") {}

    UIBind<Node> GoText{this, "Text", false};
    UIBind<Node> GoContent{this, "Scroll/Viewport/Content"};
    UIBind<ScrollRectFilter> ScrollRectFilterScrollView{this, "Scroll"};
};

/// A small list of workers inside another window, from which exactly one is picked; the pick closes it. Main thread
/// only.
class UIPopWorkerSelectContainer final : public UIContainerOf<UIPopWorkerSelectContainerView>
{
public:
    /// Stores the workers and the pick, then shows the list.
    void SetData(std::vector<std::int64_t> workerIds, Action<std::int64_t> onClickWorker);
    void OnItemClick(int index);

    const std::vector<std::int64_t>& WorkerIds() const { return m_WorkerIds; }
    /// The panel of item `index`, if it was made.
    Ptr<UIAllotBorderItemContainer> Item(int index) const;

protected:
    void OnShown(const Ptr<UIData>& data) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void Draw();

    std::vector<std::int64_t> m_WorkerIds;
    Action<std::int64_t> m_OnClick;
    std::map<int, Ptr<UIAllotBorderItemContainer>> m_ItemContainers;
};

} // namespace Q7::ScriptGame
