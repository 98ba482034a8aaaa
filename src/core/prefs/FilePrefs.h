#pragma once

#include "base/files/KeptFile.h"
#include "base/time/TimeSpan.h"
#include "core/prefs/IPrefs.h"

#include <mutex>
#include <string>

namespace QEL {

/// Preferences in a JSON file, which is rewritten after every change, and only then, with a copy beside it from which
/// a file that is missing or damaged is read (`base::KeptFile`). After a failed write, changes
/// wait in memory until one comes after a delay that doubles with each failure, from one second up to five minutes,
/// so that a full or read-only disk is not tried on every change; `Save` tries at once.
class FilePrefs final : public IPrefs
{
public:
    /// The one store at "<persistent folder>/.prefs/<fileName>.json". Throws IoError for a name that leads elsewhere.
    static IPrefs& I(std::string_view fileName);

    explicit FilePrefs(std::string path);

    void Set(std::string_view key, Json value) override;
    int64_t Add(std::string_view key, int64_t value, int64_t defaultValue) override;
    void Save() override;

private:
    Json Read(std::string_view key) override;
    KeptFile Kept() const;
    /// Writes what changed, unless a failed write is still in its delay.
    void SaveWhenDue();

    const std::string m_Path;
    std::recursive_mutex m_Mutex;
    Json m_Values = Json::Object();
    /// What the file holds, as this store last wrote or read it.
    std::string m_Saved;
    /// After a failed write: how long the next waits, and from when it may be tried, on the steady clock.
    TimeSpan m_RetryDelay;
    TimeSpan m_RetryAt;
};

} // namespace QEL
