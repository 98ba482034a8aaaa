#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

#include <string>

namespace QEL::UI {

class QELImage;

inline constexpr const char* kDefaultClickSound = "ui_button_general_click";

/// Plays the sound of a press, or runs `greySound` in its place while the control's image is grey.
/// An empty name does neither.
void PlayClickSound(const std::string& name, const Ref<QELImage>& image, const Action<>& greySound,
                    const Ref<Node>& emitter = {});

} // namespace QEL::UI
