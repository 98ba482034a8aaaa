#pragma once

#include "assets/patch/FileInfo.h"
#include "assets/versionfile/AssetItem.h"

#include <string>
#include <vector>

// What a patch must download. For any thread.
namespace QEL::AssetSystem {

/// The files of those remote items whose asset and file hashes no packaged item has: each once, in the remote order.
std::vector<FileInfo> BuildChangeFileList(const AssetList& remote, const AssetList& streaming);

/// Whether its hash has the form of an MD5, and so is safe to use as a file name.
bool HasSoundHash(const FileInfo& file);

/// The files that the cache folder lacks, or holds with the wrong content.
std::vector<FileInfo> NotInCache(std::vector<FileInfo> files, const std::string& cacheFolder);

/// The files that the cache folder lacks or holds with another size than the list gives: what a start can tell of a
/// committed version without reading its files.
std::vector<FileInfo> NotWholeInCache(std::vector<FileInfo> files, const std::string& cacheFolder);

/// What one round of `DamagedInCache` found, and where the next round begins.
struct HashedRound
{
    std::vector<FileInfo> Damaged;
    size_t Next = 0;
};

/// Hashes the cached files of the list from the one at `from` on, wrapping round, each at most once, until `budget`
/// bytes (by the sizes of the list) are hashed, and at least one file: a round costs about the budget, whatever the
/// patch's size, and rounds one after another check every file in turn. Gives those whose content is not their hash.
HashedRound DamagedInCache(const std::vector<FileInfo>& files, const std::string& cacheFolder, size_t from,
                           int64_t budget);

} // namespace QEL::AssetSystem
