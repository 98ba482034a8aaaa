#include "engine/platform/Preferences.h"

#include "base/crypto/Hash.h"
#include "base/files/File.h"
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

/// The values of a file, or none when it is missing or does not read whole. A file without a check, as older
/// versions wrote, reads as it stands.
std::optional<Stored> ReadValues(const std::string& path)
{
    const std::optional<std::string> text = File::TryReadText(path);
    std::optional<Json> values = text ? Json::TryParse(*text) : std::nullopt;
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
    std::string Path;
    Json Values;
    bool Changed = false;
    bool SaveFailed = false;

    /// The copy that each save leaves beside the file, from which a damaged file is read again.
    std::string CopyPath() const { return Path + ".copy"; }

    void Load(std::string path)
    {
        Path = std::move(path);
        Values = Json::Object();
        Changed = false;
        const bool hasFile = File::Exists(Path);
        if (!hasFile && !File::Exists(CopyPath())) {
            return;
        }
        const std::optional<Stored> stored = hasFile ? ReadValues(Path) : std::nullopt;
        std::optional<Stored> copy = ReadValues(CopyPath());
        // Older versions wrote neither the check nor the copy: a file without its check beside a copy with one was
        // written by something else.
        if (stored && (stored->IsChecked || !copy || !copy->IsChecked)) {
            Values = stored->Values;
            // A copy that is missing, damaged, or older than the file (a kill between the two writes of a save) is
            // written again now, and so is a file of an older version without its check: the file must never be the
            // values' only home.
            if (!stored->IsChecked || !copy || copy->Values != Values) {
                Changed = true;
                Save();
            }
            return;
        }
        if (hasFile) {
            Guarded([this] { File::Move(Path, Path + ".damaged"); });
        }
        if (copy) {
            LogError(hasFile ? Format("The preferences in '{0}' cannot be read; they are set aside as '{0}.damaged', "
                                      "and those of the last save are read from its copy and written back.",
                                      Path)
                             : Format("The preferences in '{0}' are missing; those of the last save are read from "
                                      "its copy and written back.",
                                      Path));
            Values = std::move(copy->Values);
            // At once, before anything else can run: the copy alone holds them, and the first save of a start that
            // found no file would overwrite it with the values of a new profile.
            Changed = true;
            Save();
            return;
        }
        if (!hasFile) {
            Guarded([this] { File::Move(CopyPath(), CopyPath() + ".damaged"); });
            LogError(Format("The preferences in '{0}' are missing, and the copy of their last save cannot be read; it "
                            "is set aside as '{0}.copy.damaged', and the preferences start empty.",
                            Path));
            return;
        }
        LogError(Format("The preferences in '{0}' cannot be read, nor has their last save a copy that reads; they "
                        "are set aside as '{0}.damaged', and the preferences start empty.",
                        Path));
    }

    void Save()
    {
        const std::string text = TextOf(Values);
        try {
            // The file first: a copy that is newer than a file that reads is never needed.
            File::WriteText(Path, text, File::Access::OwnerOnly);
            File::WriteText(CopyPath(), text, File::Access::OwnerOnly);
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
    if (std::string path = Path::Combine(Folders::Persistent(), "preferences.json"); path != store.Path) {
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
