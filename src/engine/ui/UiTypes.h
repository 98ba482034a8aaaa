#pragma once

namespace engine {

/// Registers the rectangles, canvases, graphics, masks and the event system for templates.
void RegisterUiTypes();

} // namespace engine
