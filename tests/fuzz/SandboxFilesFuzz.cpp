// The sandbox's data folder holds files that a player can mend by hand or put back from an older copy: the kept ports
// and key, the orders, the mails, and names of files that stand for ids (the cities, the chat server's commands and the
// store that the chat server keeps for each account). Whatever they hold, the sandbox starts, or refuses to start with
// the one error that names the file; once started, every id that it hands out lies above those that the names hold,
// and it starts again on what it wrote. The ids that the files hold are read through one counter, which is fuzzed on
// its own too: an id that it takes is one of its kind, and the next one lies above all that it took.
//
// The first byte picks the file; the rest is its text, or the name of the file, or for the counter a JSON array of
// values, each read as its place in the array says.

#include "FuzzChecks.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "base/text/Format.h"
#include "sandbox/Sandbox.h"
#include "sandbox/files/IdCounter.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using base::Json;
using fuzz::Require;
using sandbox::BadIdError;
using sandbox::IdCounter;
using sandbox::IdKind;

const base::TemporaryFolder& Home()
{
    static const base::TemporaryFolder kHome;
    return kHome;
}

/// The key of a first start, which every later folder is given unless the input brings its own: making a key takes
/// longer than the rest of a start.
const std::string& KeptKey()
{
    static const std::string kKey = [] {
        const std::string folder = Home() / "first";
        {
            const sandbox::Sandbox first({.DataFolder = folder});
        }
        return Json::Parse(*base::File::TryReadText(base::Path::Combine(folder, "server.json"))).Get("key").Text();
    }();
    return kKey;
}

/// The kept ports and key, with the key of the first start where it has none. Ports that the file names are left
/// out, so that the servers listen on ports of the system's choice and never on one that another program uses.
std::string ServerFile(std::string_view text)
{
    std::optional<Json> kept = Json::TryParse(text);
    if (!kept || !kept->IsObject()) {
        return std::string(text);
    }
    kept->Remove("game_port");
    kept->Remove("http_port");
    if (!kept->Contains("key")) {
        kept->Set("key", KeptKey());
    }
    return kept->Dump();
}

/// Only the name's own characters: a file name holds no slash and no zero byte, and is neither empty nor a folder's
/// own name.
std::string FileName(std::string_view text)
{
    std::string name(text.substr(0, 200));
    std::ranges::replace(name, '/', '_');
    std::ranges::replace(name, '\0', '_');
    return name.empty() || name == "." || name == ".." ? name + "_" : name;
}

/// The character whose account the chat server's store names so, where the name is that of the character's account
/// with its bars written as "%7C" ("gateway2%7Cq7%7C1005.dat"), as the server writes it.
std::optional<int64_t> CharacterOfStoreName(std::string_view name)
{
    const std::string_view ending = name.substr(std::min(name.find('.'), name.size()));
    name.remove_suffix(ending.size());
    for (const std::string_view bar : {"%7C", "%7c"}) {
        const std::string prefix = base::Concat("gateway2", bar, "q7", bar);
        if (name.starts_with(prefix) && name.size() - prefix.size() < 7) {
            return IdCounter::IdInName(name.substr(prefix.size()));
        }
    }
    return std::nullopt;
}

/// Starts the sandbox on the folder; it must start or refuse with the error that names a file of the folder.
bool Starts(const std::string& folder)
{
    try {
        const sandbox::Sandbox servers({.DataFolder = folder});
        return true;
    } catch (const BadIdError& error) {
        Require(std::string_view(error.what()).starts_with(folder + "/"));
        Require(std::string_view(error.what()).find(" holds ") != std::string_view::npos);
    } catch (const std::runtime_error& error) {
        Require(std::string_view(error.what()).find(folder + "/") != std::string_view::npos);
        Require(std::string_view(error.what()).find(" are damaged, so the sandbox does not start") !=
                std::string_view::npos);
    }
    return false;
}

/// The sandbox starts on a folder that holds the one file, and once more on what it wrote there. A name that stands
/// for an id as the sandbox writes it is handed out no more: the next id lies above it. (The ids that fixed uses keep
/// lie higher than any that such a name may hold here; those are never handed out at all.)
void StartOn(const std::string& file, std::string_view text, IdKind kind = IdKind::Character,
             std::optional<int64_t> named = std::nullopt)
{
    const std::string folder = Home() / "servers";
    base::Directory::Delete(folder);
    base::Directory::Create(folder);
    if (!file.ends_with("server.json")) {
        base::File::WriteText(base::Path::Combine(folder, "server.json"), ServerFile("{}"));
    }
    const std::string path = base::Path::Combine(folder, file);
    base::Directory::Create(base::Path::GetDirectoryName(path));
    base::File::WriteText(path, text);
    if (!Starts(folder)) {
        return;
    }
    if (named) {
        sandbox::Sandbox servers({.DataFolder = folder});
        Require(servers.Ids(kind).Next() > *named);
        return;
    }
    Require(Starts(folder));
}

/// Reads each value of the array as an id, an id after a prefix, a counter or a name, into a counter of characters,
/// which has a range and reserved ids as the sandbox's has.
void HoldIds(std::string_view text)
{
    const std::optional<Json> values = Json::TryParse(text);
    if (!values || !values->IsArray()) {
        return;
    }
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int64_t kReservedFirst = 7'000'002;
    constexpr int64_t kReservedLast = 7'000'204;
    IdCounter ids("character", 1000, kMost);
    ids.Reserve(kReservedFirst, kReservedLast, "the sample cities");
    const auto isOfTheKind = [&](int64_t id) {
        return id >= 1 && id <= kMost && (id < kReservedFirst || id > kReservedLast);
    };
    int64_t highest = 1000;
    for (size_t i = 0; i < values->Items().size(); ++i) {
        const Json& value = values->Items()[i];
        try {
            switch (i % 4) {
            case 0: {
                const int64_t id = ids.HoldId(value, "file.json", "id");
                Require(isOfTheKind(id) && value.IsInteger() && value.AsInt64() == id);
                highest = std::max(highest, id);
                break;
            }
            case 1: {
                const int64_t id = ids.HoldId(value, "Q7P", "file.json", "order");
                Require(isOfTheKind(id) && value.AsString() == "Q7P" + std::to_string(id));
                highest = std::max(highest, id);
                break;
            }
            case 2:
                ids.HoldCounter(value, "file.json", "last");
                Require(value.IsNull() || (value.IsInteger() && value.AsInt64() >= 0 && value.AsInt64() <= kMost));
                highest = std::max(highest, value.IsNull() ? 0 : value.AsInt64());
                break;
            default: {
                const std::string name = value.IsString() ? value.AsString() : value.Dump();
                const std::optional<int64_t> id = ids.HoldName(name);
                Require(!id || (isOfTheKind(*id) && std::to_string(*id) == name));
                Require(id || !IdCounter::IdInName(name) || !isOfTheKind(*IdCounter::IdInName(name)));
                highest = std::max(highest, id.value_or(0));
                break;
            }
            }
        } catch (const BadIdError& error) {
            Require(std::string_view(error.what()).starts_with("file.json holds "));
        }
    }
    Require(ids.Last() == highest);
    try {
        const int64_t next = ids.Next();
        Require(next > highest && isOfTheKind(next));
    } catch (const std::runtime_error&) {
        Require(highest == kMost);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceTheLog();
    if (size < 1) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string name = FileName(text);
    switch (data[0] % 7) {
    case 0:
        HoldIds(text);
        break;
    case 1:
        StartOn("server.json", ServerFile(text));
        break;
    case 2:
        StartOn("pay.json", text);
        break;
    case 3:
        StartOn("mail.json", text);
        break;
    case 4:
        // A city's file names its player, as the sandbox writes an id.
        StartOn("city-" + name + ".json", "{}", IdKind::Character,
                name.size() < 7 ? IdCounter::IdInName(name) : std::nullopt);
        break;
    case 5:
        StartOn("chat/outbox/" + name + ".json", "{}", IdKind::ChatCommand,
                name.size() == 8 && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })
                    ? std::optional<int64_t>(std::stoll(name))
                    : std::nullopt);
        break;
    default:
        StartOn("chat/store/" + name, "return {};\n", IdKind::Character, CharacterOfStoreName(name));
        break;
    }
    base::FreeReleasedObjects();
    return 0;
}
