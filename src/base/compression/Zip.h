#pragma once

#include "base/bytes/Bytes.h"

#include <string>
#include <string_view>
#include <vector>

/// Zip archives that fit into memory.
namespace base::Zip {

struct Entry
{
    std::string Name;
    Bytes Data;

    bool operator==(const Entry&) const = default;
};

/// Crash-safe. Throws IoError.
void Write(std::string_view archivePath, const std::vector<Entry>& entries);
/// Packs files under their bare names.
void PackFiles(std::string_view archivePath, const std::vector<std::string>& filePaths);
/// The archive's files. Throws IoError, or FormatError for a corrupt archive. Their names are not to be trusted.
std::vector<Entry> Read(std::string_view archivePath);

} // namespace base::Zip
