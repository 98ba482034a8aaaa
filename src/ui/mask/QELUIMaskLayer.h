#pragma once

#include "base/object/Callback.h"
#include "engine/ui/graphics/Graphic.h"
#include "ui/Fwd.h"

namespace QEL::UI {

/// The invisible sheet behind a window. It tells the touch layer whether clicks and drags that land on it may go on
/// to the world. It stretches over its parent and makes itself the first child.
class QELUIMaskLayer final : public Graphic
{
public:
    /// The name of the node that a window gives it.
    static constexpr std::string_view kNodeName = "QELUIMask";

    /// The layer under the touch that is being handled; the touch layer writes and clears it.
    static inline Ref<QELUIMaskLayer> m_GlobalBlockClick;

    static void RegisterType();

    bool BlockClick() const { return m_BlockClick; }
    /// A layer that does not block clicks is not hit at all.
    void SetBlockClick(bool block);

    bool BlockDrag = false;
    // Where set, these decide for the screen position of each touch.
    Callback<bool(Vector2)> JudgePostionDrag;
    Callback<bool(Vector2)> JudgePostionClick;

protected:
    void Start() override;
    void FillMesh(UiVertexBuffer& /*buffer*/) override {}

private:
    bool m_BlockClick = false;
};

} // namespace QEL::UI
