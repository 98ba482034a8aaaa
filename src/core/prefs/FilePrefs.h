#pragma once

#include "core/prefs/IPrefs.h"

#include <mutex>
#include <string>

namespace QEL {

/// Preferences in a JSON file, which is rewritten after every change, and only then.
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

    const std::string m_Path;
    std::recursive_mutex m_Mutex;
    Json m_Values = Json::Object();
    /// What the file holds, as this store last wrote or read it.
    std::string m_Saved;
};

} // namespace QEL
