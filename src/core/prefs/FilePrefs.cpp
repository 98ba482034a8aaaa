#include "core/prefs/FilePrefs.h"

#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/time/Clock.h"
#include "core/log/D.h"
#include "engine/platform/Folders.h"

#include <algorithm>
#include <map>

namespace QEL {
namespace {

constexpr TimeSpan kFirstRetryDelay = TimeSpan::FromSeconds(1);
constexpr TimeSpan kLongestRetryDelay = TimeSpan::FromMinutes(5);

} // namespace

KeptFile FilePrefs::Kept() const
{
    return KeptFile(m_Path, "The stored values");
}

IPrefs& FilePrefs::I(std::string_view fileName)
{
    static std::mutex mutex;
    static auto* const stores = new std::map<std::string, FilePrefs>; // threads may use them until the very end

    const std::string folder = Path::Combine(Folders::Persistent(), ".prefs");
    const std::string path = Path::CombineInside(folder, Concat(fileName, ".json"));
    const std::scoped_lock lock(mutex);
    // The store is constructed in the map, under the lock, only if the path is new, so a second
    // caller waits until the file is read. Map nodes do not move, so the returned reference stays
    // valid.
    return stores->try_emplace(path, path).first->second;
}

FilePrefs::FilePrefs(std::string path) : m_Path(std::move(path))
{
    try {
        if (!Kept().Exists()) {
            // The saved text is still empty here, so it differs from the dump of an empty object
            // and the file is created.
            Save();
            return;
        }
        // A file that is missing or does not read is read from its copy; with both lost the store starts empty.
        const std::optional<std::string> text = Kept().Read(KeptFile::ReadsWhen([](std::string_view text) {
            const std::optional<Json> json = Json::TryParse(text);
            return json && json->IsObject();
        }));
        if (text) {
            m_Values = Json::Parse(*text);
            // Dumped again rather than copied from the file, so that a difference in spacing alone
            // does not count as a change in Save.
            m_Saved = m_Values.Dump();
        }
    } catch (...) {
        D::Exception("cannot read " + m_Path);
    }
}

void FilePrefs::Set(std::string_view key, Json value)
{
    const std::scoped_lock lock(m_Mutex);
    m_Values.Set(key, std::move(value));
    SaveWhenDue();
}

int64_t FilePrefs::Add(std::string_view key, int64_t value, int64_t defaultValue)
{
    const std::scoped_lock lock(m_Mutex);
    // Unsigned addition wraps where signed overflow would be undefined: the largest value plus 1
    // gives the smallest. Get and Set lock again, which the recursive mutex allows.
    const auto sum = static_cast<int64_t>(static_cast<uint64_t>(Get(key, defaultValue)) + static_cast<uint64_t>(value));
    Set(key, sum);
    return sum;
}

void FilePrefs::Save()
{
    const std::scoped_lock lock(m_Mutex);
    std::string text = m_Values.Dump();
    if (text == m_Saved) {
        // The file holds this already: writing it again would only wait for the disk.
        return;
    }
    try {
        Kept().Write(text);
        m_Saved = std::move(text);
        m_RetryDelay = {};
    } catch (...) {
        // Successive failures wait 1, 2, 4 and so on up to 256 seconds, then 300. A successful
        // write sets the delay back to zero, which SaveWhenDue reads as no failure pending.
        m_RetryDelay = std::clamp(m_RetryDelay + m_RetryDelay, kFirstRetryDelay, kLongestRetryDelay);
        m_RetryAt = Clock::Steady() + m_RetryDelay;
        D::Exception(
            Format("cannot write {0}; the next try comes in {1} s or more", m_Path, m_RetryDelay.TotalSeconds()));
    }
}

void FilePrefs::SaveWhenDue()
{
    if (m_RetryDelay == TimeSpan() || Clock::Steady() >= m_RetryAt) {
        Save();
    }
}

Json FilePrefs::Read(std::string_view key)
{
    const std::scoped_lock lock(m_Mutex);
    return m_Values.Get(key);
}

} // namespace QEL
