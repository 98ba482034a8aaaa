#pragma once

#include "base/math/Color.h"
#include "engine/scene/Component.h"
#include "ui/Fwd.h"

namespace engine {
class Graphic;
} // namespace engine

namespace QEL::UI {

/// Colours a graphic by whether the node is selected.
class ColorInferer final : public Component
{
public:
    static void RegisterType();

    Ref<Graphic> target;
    Color onSelectColor;
    Color deSelectColor;

private:
    void Start() override;
};

} // namespace QEL::UI
