#pragma once

#include "base/math/Rect.h"
#include "engine/ui/graphics/MaskableGraphic.h"

#include <vector>

namespace engine {

/// The plain boxes with which an input field shows its caret or its selection.
class CaretGraphic final : public MaskableGraphic
{
public:
    static void RegisterType();

    void SetBoxes(std::vector<Rect> boxes);

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    std::vector<Rect> m_Boxes;
};

} // namespace engine
