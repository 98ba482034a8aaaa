/*
 * Finds the topmost group that a changed rectangle depends on, queues its controller, and later
 * runs a pass from there. A pass completes the width before it starts on the height, as a height
 * may depend on the width that was placed. The roots of running passes are kept on a shared stack,
 * which stops the changes a pass causes from queuing or restarting that same root. Marked rebuilds
 * descend only through groups, while immediate ones cover the whole tree.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/scene/Node.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/LayoutController.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

/// The node's group if it has one, else its fitter, else null.
LayoutController* ControllerOf(const RectTransform& rect)
{
    LayoutController* found = nullptr;
    for (UiComponent* component : rect.EnabledComponents()) {
        auto* controller = dynamic_cast<LayoutController*>(component);
        // A group replaces a fitter found earlier, but a fitter never replaces anything.
        if (controller != nullptr && (found == nullptr || controller->ArrangesChildren())) {
            found = controller;
        }
    }
    return found;
}

bool HasGroup(const RectTransform& rect)
{
    const LayoutController* controller = ControllerOf(rect);
    return controller != nullptr && controller->ArrangesChildren();
}

/// Walks by index, as what is called may enable or disable components.
template <class T, class Function>
void ForEachEnabled(const RectTransform& rect, Function visit)
{
    // The list is fetched anew at each step, since a visit may change it and leave a stored
    // iterator or size invalid.
    for (std::size_t i = 0; i < rect.EnabledComponents().size(); ++i) {
        if (auto* component = dynamic_cast<T*>(rect.EnabledComponents()[i])) {
            visit(*component);
        }
    }
}

/// One rebuild, for as long as it runs.
class LayoutPass
{
public:
    // Looks through the whole stack, as a pass can start inside another one.
    static bool IsRunningOn(const RectTransform& root) { return std::ranges::count(Roots(), &root) > 0; }

    LayoutPass(RectTransform& root, bool wholeTree) : m_Root(root), m_WholeTree(wholeTree) { Roots().push_back(&root); }
    // A copy would pop the stack a second time on destruction.
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;
    ~LayoutPass() { Roots().pop_back(); }

    void Run()
    {
        for (const int axis : {0, 1}) {
            Measure(m_Root, axis);
            Place(m_Root, axis);
        }
    }

private:
    static std::vector<const RectTransform*>& Roots()
    {
        static std::vector<const RectTransform*> roots;
        return roots;
    }

    /// Fitters act already here, so that a group which leaves its children's sizes alone measures the new ones.
    void Measure(RectTransform& rect, int axis)
    {
        // Children come first because a group's needs are summed up from sizes that its children
        // have already measured.
        VisitChildren(rect, axis, &LayoutPass::Measure);
        ForEachEnabled<ILayoutElement>(rect, [axis](ILayoutElement& element) { element.Measure(axis); });
        Arrange(rect, axis, false);
    }

    void Place(RectTransform& rect, int axis)
    {
        // The parent may just have given this node a size, so its fitter sets its own again before
        // the group divides that room.
        Arrange(rect, axis, false);
        Arrange(rect, axis, true);
        // Goes down last, when the children have the sizes that their own groups will divide.
        VisitChildren(rect, axis, &LayoutPass::Place);
    }

    static void Arrange(const RectTransform& rect, int axis, bool groups)
    {
        ForEachEnabled<LayoutController>(rect, [axis, groups](LayoutController& controller) {
            if (controller.ArrangesChildren() == groups) {
                controller.Arrange(axis);
            }
        });
    }

    void VisitChildren(const RectTransform& rect, int axis, void (LayoutPass::*step)(RectTransform&, int))
    {
        // A marked rebuild ends at a node without a group, whose children do not depend on its
        // arranging.
        if (!m_WholeTree && !HasGroup(rect)) {
            return;
        }
        const Ref<Node> node = rect.GetNode();
        // The count is read at each step, as a visit may add or remove children.
        for (int i = 0; i < node->ChildCount(); ++i) {
            const Ref<Node> child = node->GetChild(i);
            if (RectTransform* childRect = RectTransform::Of(*child); childRect != nullptr && child->ActiveSelf()) {
                (this->*step)(*childRect, axis);
            }
        }
    }

    RectTransform& m_Root;
    bool m_WholeTree;
};

} // namespace

void LayoutRebuilder::MarkForRebuild(RectTransform& rect)
{
    RectTransform* root = &rect;
    // Climbs while the parent has a group, since a change in size can alter the needs of each
    // group above. For a text in a row in a column, the column becomes the root.
    while (root->ParentRect() != nullptr && HasGroup(*root->ParentRect())) {
        root = root->ParentRect();
    }
    // The sizes that a pass hands out come back here as changes; they ask for nothing that it is not doing already.
    if (LayoutController* controller = ControllerOf(*root); controller != nullptr && !LayoutPass::IsRunningOn(*root)) {
        RebuildRegistry::QueueLayout(*controller, *controller);
    }
}

void LayoutRebuilder::RebuildNow(RectTransform& rect)
{
    if (!LayoutPass::IsRunningOn(rect)) {
        // The temporary lives until the end of this statement, so the root stays on the stack for
        // the whole run.
        LayoutPass(rect, true).Run();
    }
}

void LayoutRebuilder::RebuildMarked(RectTransform& root)
{
    LayoutPass(root, false).Run();
}

} // namespace engine
