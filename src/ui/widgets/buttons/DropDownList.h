#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <vector>

namespace QEL::UI {

/// An accordion: at most one of its lists is open. Each list has a button that opens it and one that closes it, at
/// the same index. Main thread only.
class DropDownList : public Component
{
public:
    static constexpr int kNone = -1;

    static void RegisterType();

    int CurrentActiveIndex() const { return m_CurrentActiveIndex; }

    std::vector<Ref<Node>> btnDropDowns;
    std::vector<Ref<Node>> listViews;
    std::vector<Ref<Node>> btnHideUps;
    int defaultListViewIndex = 0;

protected:
    void Start() override;

private:
    void Open(int index);
    void Show(int index, bool isOpen);

    int m_CurrentActiveIndex = kNone;
};

} // namespace QEL::UI
