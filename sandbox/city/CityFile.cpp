#include "sandbox/city/CityFile.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sandbox/Fwd.h"
#include "sandbox/files/IdCounter.h"

#include <cstring>
#include <type_traits>

namespace sandbox {
namespace {

/// Calls `use(name, field)` for each field of a record.
template <class Record, class Use>
void ForEachField(Record& record, Use use)
{
    record.Fields([&](std::string_view list, auto&... fields) {
        const std::vector<std::string> names = Split(list, ',');
        std::size_t index = 0;
        (use(std::string(Trim(names[index++])), fields), ...);
    });
}

template <class T>
Json ToJson(T& value)
{
    if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (requires { typename T::mapped_type; }) {
        Json object = Json::Object();
        for (auto& [key, item] : value) {
            object.Set(Concat(key), ToJson(item));
        }
        return object;
    } else if constexpr (requires { value.begin(); }) {
        JsonArray items;
        for (auto& item : value) {
            items.push_back(ToJson(item));
        }
        return items;
    } else {
        Json object = Json::Object();
        ForEachField(value, [&](const std::string& name, auto& field) { object.Set(name, ToJson(field)); });
        return object;
    }
}

template <class T>
void Read(const Json& json, T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        value = json.AsBool();
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(json.AsInt64());
    } else if constexpr (requires { typename T::mapped_type; }) {
        for (const auto& [key, item] : json.AsObject()) {
            if constexpr (std::is_integral_v<typename T::key_type>) {
                Read(item, value[Parse<typename T::key_type>(key)]);
            } else {
                Read(item, value[key]);
            }
        }
    } else if constexpr (requires { value.begin(); }) {
        for (const Json& item : json.AsArray()) {
            Read(item, value.emplace_back());
        }
    } else {
        const JsonObject& members = json.AsObject();
        ForEachField(value, [&](const std::string& name, auto& field) {
            if (const Json* stored = members.Find(name)) {
                Read(*stored, field);
            }
        });
    }
}

template <class T>
bool Same(T& a, T& b)
{
    if constexpr (std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (requires { typename T::mapped_type; }) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
                   return x.first == y.first && Same(x.second, y.second);
               });
    } else if constexpr (requires {
                             a.data();
                             requires std::has_unique_object_representations_v<typename T::value_type>;
                         }) {
        // Records without padding are equal where their bytes are.
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(typename T::value_type)) == 0);
    } else if constexpr (requires { a.begin(); }) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) { return Same(x, y); });
    } else {
        bool same = true;
        a.Fields([&](std::string_view, auto&... ours) {
            b.Fields([&](std::string_view, auto&... theirs) { same = (Same(ours, theirs) && ...); });
        });
        return same;
    }
}

/// Every id of the city that came from its count: those of its units, workers (the refugees' and those that a comment
/// or a delegation names among them), gather points, buffs and the storm's story. 0 stands for none; one below it
/// came from no count, and throws FormatError.
void HoldGivenIds(const CityState& city, IdCounter& ids)
{
    const auto hold = [&ids](int64_t id) {
        if (id < 0) {
            throw FormatError(Format("it holds the id {0}, below 0, where its ids begin", id));
        }
        ids.Hold(id);
    };
    const auto holdAll = [&hold](const auto& records) {
        for (const auto& record : records) {
            hold(record.Id);
        }
    };
    holdAll(city.Buildings);
    holdAll(city.Workers);
    holdAll(city.Groups);
    for (const GatherGroup& group : city.Groups) {
        holdAll(group.Points);
    }
    holdAll(city.Spots);
    for (const Spot& spot : city.Spots) {
        holdAll(spot.Refugees);
    }
    holdAll(city.Buffs);
    holdAll(city.Delegations);
    for (const Delegation& delegation : city.Delegations) {
        hold(delegation.Asker.Id);
    }
    for (const Comment& comment : city.Feelings.Comments) {
        hold(comment.Author.Id);
    }
    hold(city.Storm.StoryId);
    hold(city.LastId);
}

} // namespace

static_assert(std::has_unique_object_representations_v<Worker>, "workers compare as their bytes");

bool SameCity(const CityState& a, const CityState& b)
{
    // Visiting the fields changes nothing.
    return Same(const_cast<CityState&>(a), const_cast<CityState&>(b));
}

std::string CityText(CityState city)
{
    return ToJson(city).DumpIndented();
}

std::string CityPath(const std::string& folder, int64_t playerId)
{
    return Path::Combine(folder, Format("city-{0}.json", playerId));
}

void HoldPlayersWithACity(const std::string& folder, IdCounter& characters)
{
    // A name that the sandbox does not write, as "city-01003.json", is the city of no player.
    for (const std::string& path : Directory::GetFiles(folder, "city-*.json*")) {
        const std::string name = Path::GetFileName(path);
        characters.HoldName(std::string_view(name).substr(5, name.find(".json") - 5));
    }
}

std::optional<CityState> LoadCity(const std::string& path)
{
    if (!File::Exists(path)) {
        return std::nullopt;
    }
    try {
        CityState city;
        Read(Json::Parse(File::ReadText(path)), city);
        // Whatever the file's count says, a new unit's id is none that the city holds.
        IdCounter ids("unit", city.LastId);
        HoldGivenIds(city, ids);
        city.LastId = ids.Last();
        return city;
    } catch (const FormatError& error) {
        // Beside any copy that an earlier damage set aside, so that none of them is lost.
        const std::string aside = File::SetAside(path, ".broken");
        LogError(Format("The saved city {0} is damaged and is set aside as {1}: {2}", path, aside, error.what()));
        return std::nullopt;
    }
}

} // namespace sandbox
