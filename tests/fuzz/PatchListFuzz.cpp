// A patch downloads what the content server's version file lists and the packaged one lacks. Whatever the two lists
// hold, the list of files to download names each file once, takes nothing that the package holds in the same form,
// leaves out nothing else, and keeps each file's name, hash and size as the server listed them; a start that finds
// the files of a list in the cache at their sizes downloads none of them, and one that finds them cut or missing
// downloads those again.
//
// The input is two unpacked version files, the server's and the package's, the first after its length in two bytes.

#include "FuzzChecks.h"
#include "assets/patch/ChangeList.h"
#include "assets/versionfile/AssetListReader.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/FormatError.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace QEL::AssetSystem;
using fuzz::Require;

std::optional<AssetList> Read(base::ByteSpan payload)
{
    try {
        return ReadAssetList(payload);
    } catch (const base::FormatError&) {
        return std::nullopt;
    }
}

bool IsPackaged(const AssetList& packaged, const AssetItem& item)
{
    return std::ranges::any_of(packaged, [&](const AssetItem& other) {
        return other.AssetHash == item.AssetHash && other.FileHash == item.FileHash;
    });
}

void CheckChanges(const AssetList& remote, const AssetList& packaged, const std::vector<FileInfo>& files)
{
    std::set<std::string> hashes;
    for (const FileInfo& file : files) {
        Require(hashes.insert(file.Hash).second);
        // The first item of the file that the package lacks gives it.
        const auto item = std::ranges::find_if(
            remote, [&](const AssetItem& item) { return item.FileHash == file.Hash && !IsPackaged(packaged, item); });
        Require(item != remote.end() && item->GetFileName() == file.Name && item->FileSize == file.Size);
    }
    for (const AssetItem& item : remote) {
        Require(IsPackaged(packaged, item) || hashes.contains(item.FileHash));
    }
}

/// Every other file is put into the cache at its size, the rest one byte short or not at all.
void CheckCache(const std::vector<FileInfo>& files)
{
    static const base::TemporaryFolder home;
    const std::string cache = home / "cache";
    base::Directory::Delete(cache);
    base::Directory::Create(cache);
    constexpr int32_t kLargest = 4096;
    std::set<std::string> whole;
    for (size_t i = 0; i < files.size(); ++i) {
        const FileInfo& file = files[i];
        if (file.Size < 1 || file.Size > kLargest || i % 3 == 2) {
            continue;
        }
        const bool isWhole = i % 3 == 0;
        base::File::WriteText(base::Path::Combine(cache, file.Hash),
                              std::string(static_cast<size_t>(isWhole ? file.Size : file.Size - 1), 'x'));
        if (isWhole) {
            whole.insert(file.Hash);
        }
    }
    const std::vector<FileInfo> missing = NotWholeInCache(files, cache);
    Require(missing.size() + whole.size() == files.size());
    for (const FileInfo& file : missing) {
        Require(!whole.contains(file.Hash));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const base::ByteSpan rest(data + 2, size - 2);
    const base::ByteSpan first = rest.first(std::min<size_t>(rest.size(), data[0] | (data[1] << 8)));
    const std::optional<AssetList> remote = Read(first);
    if (!remote) {
        return 0;
    }
    const AssetList packaged = Read(rest.subspan(first.size())).value_or(AssetList());
    const std::vector<FileInfo> files = BuildChangeFileList(*remote, packaged);
    CheckChanges(*remote, packaged, files);
    // Only hashes in the form of an MD5 name files of the cache: the patcher refuses a list with any other.
    if (std::ranges::all_of(files, HasSoundHash)) {
        CheckCache(files);
    }
    return 0;
}
