/*
 * Writes and reads whole zip archives through minizip, holding their entries in memory. Writing
 * builds a temporary file beside the target and moves it into place only once it is complete, so a
 * failed write leaves an existing archive as it was. Reading visits the entries in turn and throws
 * at the first that does not check out, so callers never get a partial list.
 */
#include "base/compression/Zip.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/FileStream.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/time/Clock.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <memory>

namespace base::Zip {
namespace {

using Archive = std::unique_ptr<void, int (*)(void*)>;

constexpr size_t kMaxEntrySize = size_t{1} << 30;

zip_fileinfo InfoAt(DateTime time)
{
    zip_fileinfo info{};
    info.tmz_date.tm_year = static_cast<uInt>(time.Year());
    info.tmz_date.tm_mon = static_cast<uInt>(time.Month() - 1);
    info.tmz_date.tm_mday = static_cast<uInt>(time.Day());
    info.tmz_date.tm_hour = static_cast<uInt>(time.Hour());
    info.tmz_date.tm_min = static_cast<uInt>(time.Minute());
    info.tmz_date.tm_sec = static_cast<uInt>(time.Second());
    return info;
}

bool WriteEntry(zipFile archive, const Entry& entry)
{
    const zip_fileinfo info = InfoAt(Clock::Now());
    // The size is tested before the cast to unsigned, and the first step that fails skips the
    // rest.
    return entry.Data.size() <= kMaxEntrySize &&
           zipOpenNewFileInZip(archive, entry.Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION) == ZIP_OK &&
           zipWriteInFileInZip(archive, entry.Data.data(), static_cast<unsigned>(entry.Data.size())) == ZIP_OK &&
           zipCloseFileInZip(archive) == ZIP_OK;
}

bool WriteArchive(const std::string& path, const std::vector<Entry>& entries)
{
    const zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        return false;
    }
    const bool written =
        std::ranges::all_of(entries, [archive](const Entry& entry) { return WriteEntry(archive, entry); });
    // Closing comes first in the condition, so that the archive is closed even when an entry
    // failed.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

void Require(bool sound)
{
    if (!sound) {
        throw FormatError("The zip archive is corrupt.");
    }
}

Entry ReadEntry(unzFile archive)
{
    unz_file_info64 info{};
    // The first call learns the length of the name, the second fills a string of that length.
    Require(unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK);
    Entry entry{std::string(info.size_filename, '\0'), {}};
    Require(unzGetCurrentFileInfo64(archive, &info, entry.Name.data(), info.size_filename, nullptr, 0, nullptr, 0) ==
            UNZ_OK);
    Require(unzOpenCurrentFile(archive) == UNZ_OK);
    Bytes buffer(size_t{32} << 10);
    while (const int count = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()))) {
        // A negative count is an error and also enters the loop, so it must be caught before it is
        // used as a length.
        Require(count > 0 && entry.Data.size() < kMaxEntrySize);
        entry.Data.insert(entry.Data.end(), buffer.data(), buffer.data() + count);
    }
    // Closing compares the checksum.
    Require(unzCloseCurrentFile(archive) == UNZ_OK && entry.Data.size() == info.uncompressed_size);
    return entry;
}

} // namespace

void Write(std::string_view archivePath, const std::vector<Entry>& entries)
{
    const std::string temporary = Concat(archivePath, ".tmp");
    Directory::Create(Path::GetDirectoryName(archivePath));
    if (!WriteArchive(temporary, entries)) {
        File::Delete(temporary);
        throw IoError(Format("Could not write the archive '{0}'.", archivePath));
    }
    // Without syncing before the move, a crash could leave the final name on a file whose contents
    // never reached the disk.
    FileStream(temporary, FileStream::Mode::Append).Sync();
    File::Move(temporary, archivePath);
}

void PackFiles(std::string_view archivePath, const std::vector<std::string>& filePaths)
{
    std::vector<Entry> entries;
    for (const std::string& path : filePaths) {
        entries.push_back({Path::GetFileName(path), File::ReadBytes(path)});
    }
    Write(archivePath, entries);
}

std::vector<Entry> Read(std::string_view archivePath)
{
    // A missing file is told apart here, because opening gives null for it just as for a corrupt
    // one.
    if (!File::Exists(archivePath)) {
        throw IoError("open", archivePath, ENOENT);
    }
    const Archive archive(unzOpen64(std::string(archivePath).c_str()), unzClose);
    Require(archive != nullptr);
    std::vector<Entry> entries;
    int status = unzGoToFirstFile(archive.get());
    for (; status == UNZ_OK; status = unzGoToNextFile(archive.get())) {
        Entry entry = ReadEntry(archive.get());
        if (!entry.Name.ends_with('/')) {
            entries.push_back(std::move(entry));
        }
    }
    // The loop also ends on errors; only the end of the list means that everything was read.
    Require(status == UNZ_END_OF_LIST_OF_FILE);
    return entries;
}

} // namespace base::Zip
