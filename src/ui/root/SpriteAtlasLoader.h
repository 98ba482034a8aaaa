#pragma once

/// Answers the engine when an asset needs a sprite whose atlas is not loaded. Main thread only.
namespace QEL::UI::SpriteAtlasLoader {

/// Runs at the engine's start-up. Repeating is harmless.
void Init();
void DeInit();

} // namespace QEL::UI::SpriteAtlasLoader
