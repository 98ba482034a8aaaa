#pragma once

#include "assets/patch/FileInfo.h"
#include "engine/reflect/Data.h"

#include <functional>
#include <string>

namespace test {

/// Fills a version's folder of a content server with the engine's read-only content, but for the stored fields of one
/// asset. Nothing is baked, so it serves for the whole content too. Gives the one file that a client must download.
///
///     MakeOneFilePatch(folder, "Assets/Note.txt", [](Data& fields) { fields.Set("Text", "new"); });
QEL::AssetSystem::FileInfo MakeOneFilePatch(const std::string& versionFolder, const std::string& assetPath,
                                            const std::function<void(engine::Data&)>& change);

} // namespace test
