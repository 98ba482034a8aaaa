#include "engine/platform/Preferences.h"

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

struct Store
{
    /// Recursive because a listener of the log may read a preference.
    std::recursive_mutex Mutex;
    std::string Path;
    Json Values;
    bool Changed = false;

    void Load(std::string path)
    {
        Path = std::move(path);
        Values = Json::Object();
        Changed = false;
        if (!File::Exists(Path)) {
            return;
        }
        std::optional<Json> stored = Json::TryParse(File::TryReadText(Path).value_or(""));
        if (stored && stored->IsObject()) {
            Values = std::move(*stored);
            return;
        }
        LogError(Format("The preferences in '{0}' cannot be read; they are set aside.", Path));
        Guarded([this] { File::Move(Path, Path + ".damaged"); });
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
        store.Changed =
            !Guarded([&store] { File::WriteText(store.Path, store.Values.DumpIndented(), File::Access::OwnerOnly); });
    }
}

void Preferences::Reload()
{
    WithStore([](Store& store) { store.Load(store.Path); });
}

} // namespace engine
