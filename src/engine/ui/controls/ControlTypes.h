#pragma once

namespace engine {

/// Registers what is built on the canvas: text and its effects, layout, the scroll rect and the controls.
void RegisterControlTypes();

} // namespace engine
