#pragma once

#include "base/object/Ref.h"
#include "ui/Fwd.h"

#include <string>

namespace QEL::UI {

/// The base of what an opener hands to a window or a sub-panel.
class UIData : public Object
{
public:
    std::string ToString() const;

    std::string name;
    /// A ready-made root, which the window takes in place of its template.
    Ref<Node> gameObject;
    // For the opener and the window; the framework reads neither.
    bool HideMinusCommonUI = true;
    bool ForceWithoutSuper = false;
};

} // namespace QEL::UI
