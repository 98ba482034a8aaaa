/*
 * Works out which files a patch needs and which of them the cache folder holds intact. The change
 * list comes first, and the cache tests then narrow it, either by hashing every file, by comparing
 * sizes alone, or by hashing a limited slice per call. They find a cached file by its hash, which
 * serves as its name.
 */
#include "assets/patch/ChangeList.h"

#include "assets/versionfile/ObjectSerializer.h"

#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

namespace QEL::AssetSystem {

std::vector<FileInfo> BuildChangeFileList(const AssetList& remote, const AssetList& streaming)
{
    // The views point into the two lists, which outlive both sets; the result gets strings of its
    // own.
    std::set<std::pair<int32_t, std::string_view>> packaged;
    for (const AssetItem& item : streaming) {
        packaged.emplace(item.AssetHash, item.FileHash);
    }
    std::vector<FileInfo> files;
    std::set<std::string_view> taken;
    for (const AssetItem& item : remote) {
        if (!packaged.contains({item.AssetHash, item.FileHash}) && taken.insert(item.FileHash).second) {
            files.push_back({item.GetFileName(), item.FileHash, item.FileSize});
        }
    }
    return files;
}

bool HasSoundHash(const FileInfo& file)
{
    constexpr size_t kMd5Digits = 32;
    return file.Hash.size() == kMd5Digits && file.Hash.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::vector<FileInfo> NotInCache(std::vector<FileInfo> files, const std::string& cacheFolder)
{
    std::erase_if(files, [&](const FileInfo& file) {
        return ObjectSerializer::ComputeHash(cacheFolder + "/" + file.Hash) == file.Hash;
    });
    return files;
}

std::vector<FileInfo> NotWholeInCache(std::vector<FileInfo> files, const std::string& cacheFolder)
{
    std::erase_if(files, [&](const FileInfo& file) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(cacheFolder + "/" + file.Hash, error);
        // cmp_equal compares by value, so a negative Size matches no file instead of turning into
        // a huge unsigned number.
        return !error && std::cmp_equal(size, file.Size);
    });
    return files;
}

HashedRound DamagedInCache(const std::vector<FileInfo>& files, const std::string& cacheFolder, size_t from,
                           int64_t budget)
{
    HashedRound round;
    if (files.empty()) {
        return round;
    }
    int64_t hashed = 0;
    size_t at = from % files.size();
    // With five files of 20 MiB, a budget of 32 MiB and from = 4, this hashes files 4 and 0, stops
    // at 40 MiB and leaves Next at 1.
    for (size_t count = 0; count < files.size() && (count == 0 || hashed < budget); ++count) {
        const FileInfo& file = files[at];
        if (ObjectSerializer::ComputeHash(cacheFolder + "/" + file.Hash) != file.Hash) {
            round.Damaged.push_back(file);
        }
        hashed += file.Size;
        at = (at + 1) % files.size();
    }
    round.Next = at;
    return round;
}

} // namespace QEL::AssetSystem
