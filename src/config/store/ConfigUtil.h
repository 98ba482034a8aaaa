#pragma once

#include "config/store/FileSource.h"
#include "config/store/RowBlobs.h"

#include <optional>
#include <string>
#include <unordered_map>

/// Reads config files. For any thread.
namespace Cfg::ConfigUtil {

/// None, after a logged error, if the file is missing or damaged. `beforeLoad` reads the file's index block.
template <class Key>
std::optional<RowBlobs<Key>> LoadConfigBytes(const std::string& filename,
                                             const std::function<void(ByteReader&)>& beforeLoad = {},
                                             const FileSource& source = {});

/// The texts of a constant file by their keys. Throws if the file or any text in it cannot be read.
std::unordered_map<std::string, std::string> LoadConstConfig(const std::string& filename,
                                                             const FileSource& source = {});

/// The still encoded texts of a language file, for `LocalizationMgr::I18NLoadHook`. Empty if it cannot be read.
std::unordered_map<std::string, Bytes> LoadLanguage(const std::string& filename);

} // namespace Cfg::ConfigUtil
