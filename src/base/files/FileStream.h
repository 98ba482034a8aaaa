#pragma once

#include "base/bytes/Bytes.h"
#include "base/files/IoError.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace base {

/// An open file, for what is too large to read or write whole. Unbuffered; failures throw IoError.
class FileStream
{
public:
    enum class Mode
    {
        Read,
        /// Writes from the start of an emptied or new file.
        Create,
        /// As Create, but the file must be new, and only its owner may read it.
        CreatePrivate,
        /// Writes at the end of an existing or new file.
        Append,
        /// Reads and writes anywhere in an existing or new file.
        ReadWrite
    };

    /// The modes that write also make the file's folder.
    FileStream(std::string_view path, Mode mode);
    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;
    ~FileStream();

    int64_t Size() const;
    int64_t Position() const;
    void Seek(int64_t position);

    /// Fills the buffer, or less of it at the end of the file, and gives the count.
    size_t Read(std::span<uint8_t> buffer);
    /// Exactly so many bytes.
    Bytes ReadBytes(size_t count);
    Bytes ReadToEnd();

    void Write(ByteSpan bytes);
    void Write(std::string_view text) { Write(AsBytes(text)); }
    /// Waits until what was written is on the disk.
    void Sync();

    /// Waits until the folder's entries (a rename into it, a file made or removed) are on the disk. Best effort: some
    /// file systems cannot sync a folder.
    static void SyncFolder(std::string_view folder);

    /// What runs before each sync of a file or a folder, on the thread that syncs, with the path: a test plays a slow
    /// disk with a hook that sleeps, for the syncs that it picks. None by default; an empty one removes it.
    using SyncHook = std::function<void(std::string_view path)>;
    static void SetSyncHook(SyncHook hook);
    /// How long the calling thread has spent in syncs since it began, on the machine's clock, the hook's time included.
    static std::chrono::steady_clock::duration TimeSyncedByThisThread();

private:
    std::string m_Path;
    int m_Descriptor = -1;
};

} // namespace base
