#include "engine/platform/Preferences.h"

#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "engine/platform/Folders.h"

#include <mutex>

namespace engine {
namespace {

/// A member of the file, not a preference: the hash of all the others, by which a change that still reads as JSON,
/// such as a flipped bit in a value, is told from what was written.
constexpr std::string_view kCheckKey = "#sha256";

std::string CheckOf(const Json& values)
{
    return Sha256Hex(values.Dump());
}

struct Stored
{
    Json Values;
    /// Whether the file held the check of its values, as every save writes it.
    bool IsChecked;
};

/// The values of a text, or none when it does not read whole. A file without a check, as older versions wrote,
/// reads as it stands.
std::optional<Stored> ReadValues(std::string_view text)
{
    std::optional<Json> values = Json::TryParse(text);
    if (!values || !values->IsObject()) {
        return std::nullopt;
    }
    const Json check = values->Get(kCheckKey);
    if (check.IsNull()) {
        return Stored{std::move(*values), false};
    }
    values->Remove(kCheckKey);
    if (!check.IsString() || check.AsString() != CheckOf(*values)) {
        return std::nullopt;
    }
    return Stored{std::move(*values), true};
}

KeptFile::Verdict VerdictOf(std::string_view text)
{
    const std::optional<Stored> stored = ReadValues(text);
    if (!stored) {
        return KeptFile::Verdict::Damaged;
    }
    return stored->IsChecked ? KeptFile::Verdict::Checked : KeptFile::Verdict::Reads;
}

std::string TextOf(const Json& values)
{
    Json checked = values;
    checked.Set(kCheckKey, CheckOf(values));
    return checked.DumpIndented();
}

struct Store
{
    /// Recursive because a listener of the log may read a preference.
    std::recursive_mutex Mutex;
    /// Empty while there is no folder to keep the values in: they are kept in memory alone until there is one.
    std::string Path;
    Json Values;
    bool Changed = false;
    bool SaveFailed = false;

    /// The file with the copy that each save leaves beside it, from which a damaged file is read again.
    KeptFile Kept() const { return KeptFile(Path, "The preferences"); }

    void Load(std::string path)
    {
        Path = std::move(path);
        Values = Json::Object();
        Changed = false;
        if (Path.empty()) {
            return;
        }
        // What the read restores is on the disk, file and copy, before it returns.
        const std::optional<std::string> text = Kept().Read(VerdictOf, File::Access::OwnerOnly);
        const std::optional<Stored> stored = text ? ReadValues(*text) : std::nullopt;
        if (!stored) {
            return;
        }
        Values = stored->Values;
        // A file of an older version gains its check now.
        if (!stored->IsChecked) {
            Changed = true;
            Save();
        }
    }

    void Save()
    {
        if (Path.empty()) {
            return;
        }
        const std::string text = TextOf(Values);
        try {
            Kept().Write(text, File::Access::OwnerOnly);
        } catch (const std::exception& error) {
            if (!std::exchange(SaveFailed, true)) {
                LogError(
                    Format("The preferences cannot be saved, and are tried again at each save: {0}", error.what()));
            }
            return;
        }
        Changed = false;
        if (std::exchange(SaveFailed, false)) {
            LogInfo(Format("The preferences are saved again in '{0}'", Path));
        }
    }
};

/// Runs `use` on the preferences of the current persistent folder.
template <class Use>
auto WithStore(Use use)
{
    Store& store = Immortal<Store>();
    const std::lock_guard lock(store.Mutex);
    std::string path;
    try {
        path = Path::Combine(Folders::Persistent(), "preferences.json");
    } catch (const std::exception&) {
        // No folder can be made at all, not even a scratch one while the player's are held back: the values are
        // the defaults, and what changes is kept in memory alone.
    }
    if (path != store.Path || (path.empty() && !store.Values.IsObject())) {
        store.Load(std::move(path));
    }
    return use(store);
}

Json Read(std::string_view key)
{
    return WithStore([key](const Store& store) { return store.Values.Get(key); });
}

void Write(std::string_view key, const Json& value)
{
    WithStore([&](Store& store) {
        store.Changed = store.Changed || store.Values.Get(key) != value;
        store.Values.Set(key, value);
    });
}

} // namespace

int Preferences::GetInt(std::string_view key, int fallback)
{
    const Json value = Read(key);
    return value.IsInteger() ? value.IntOr(fallback) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback)
{
    const Json value = Read(key);
    return value.IsDouble() ? value.AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback)
{
    const Json value = Read(key);
    return value.IsString() ? value.AsString() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value)
{
    Write(key, value);
}

void Preferences::SetFloat(std::string_view key, float value)
{
    Write(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    Write(key, value);
}

bool Preferences::HasKey(std::string_view key)
{
    return !Read(key).IsNull();
}

void Preferences::DeleteKey(std::string_view key)
{
    WithStore([key](Store& store) { store.Changed = store.Values.Remove(key) || store.Changed; });
}

void Preferences::DeleteAll()
{
    WithStore([](Store& store) {
        store.Values = Json::Object();
        store.Changed = true;
    });
}

void Preferences::Save()
{
    Store& store = Immortal<Store>();
    const std::lock_guard lock(store.Mutex);
    if (store.Changed) {
        store.Save();
    }
}

void Preferences::Reload()
{
    WithStore([](Store& store) { store.Load(store.Path); });
}

} // namespace engine
