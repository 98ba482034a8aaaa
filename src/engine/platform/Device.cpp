#include "engine/platform/Device.h"

#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "engine/platform/Environment.h"
#include "engine/platform/Folders.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>

namespace engine {
namespace {

constexpr int kNoOverride = -1;
std::atomic<int> g_ReachabilityOverride = kNoOverride;

std::string SystemText(std::string_view path, std::string_view fallback = "")
{
    const std::string text = Trim(File::TryReadText(path).value_or(""));
    return text.empty() ? std::string(fallback) : text;
}

/// The value of the first "key: value" line.
std::string ValueIn(std::string_view table, std::string_view key)
{
    const auto match = Regex(Format(R"(^{0}\s*: *(.*)$)", key), {.Multiline = true}).Match(table);
    return match ? Trim((*match)[1]) : "";
}

int MegabytesIn(std::string_view path, std::string_view key)
{
    return static_cast<int>(ParseOr<int64_t>(Replace(ValueIn(SystemText(path), key), "kB", ""), 0) / 1024);
}

std::string LocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string name = EnvironmentVariable(variable); !name.empty()) {
            return name;
        }
    }
    return {};
}

void ReadProcessor(DeviceProfile& profile)
{
    const std::string table = SystemText("/proc/cpuinfo");
    const int topKilohertz = ParseOr(SystemText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"), 0);
    profile.ProcessorType = ValueIn(table, "model name");
    profile.ProcessorCount = static_cast<int>(std::thread::hardware_concurrency());
    profile.ProcessorMegahertz =
        topKilohertz > 0 ? topKilohertz / 1000 : static_cast<int>(ParseOr(ValueIn(table, "cpu MHz"), 0.0));
}

DeviceProfile ReadProfile()
{
    utsname system{};
    uname(&system);
    DeviceProfile profile;
    profile.Name = system.nodename;
    profile.Model = SystemText("/sys/class/dmi/id/product_name", "PC");
    profile.Manufacturer = SystemText("/sys/class/dmi/id/sys_vendor", "unknown");
    profile.OperatingSystem = Format("{0} {1}", system.sysname, system.release);

    const std::string locale = LocaleName();
    const auto country = Regex("_([A-Z]{2})").Match(locale);
    profile.Language = LanguageOfLocale(locale);
    profile.Country = country ? (*country)[1] : "";

    ReadProcessor(profile);
    profile.MemoryMegabytes = MegabytesIn("/proc/meminfo", "MemTotal");
    // The graphics interface does not tell its memory, so a quarter of the main memory is assumed.
    profile.GraphicsMemoryMegabytes = profile.MemoryMegabytes / 4;
    return profile;
}

bool AnyInterfaceIsUp()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry && !up; entry = entry->ifa_next) {
        up = (entry->ifa_flags & IFF_UP) != 0;
    }
    freeifaddrs(interfaces);
    return up;
}

} // namespace

DeviceProfile& Device::Profile()
{
    static DeviceProfile& profile = *new DeviceProfile(ReadProfile());
    return profile;
}

namespace {

/// What tells a file on the disk from the same file changed: none for a file that is not there.
std::optional<std::tuple<dev_t, ino_t, off_t, int64_t, int64_t>> StampOf(const std::string& path)
{
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::tuple(status.st_dev, status.st_ino, status.st_size, static_cast<int64_t>(status.st_mtim.tv_sec),
                      static_cast<int64_t>(status.st_mtim.tv_nsec));
}

/// The id as it was last read, with the files that it was read from as they stood then.
struct KnownId
{
    std::string Path;
    std::string Id;
    decltype(StampOf("")) File;
    decltype(StampOf("")) Copy;
};

} // namespace

std::string Device::UniqueId()
{
    static std::mutex mutex;
    static KnownId known;
    const std::lock_guard lock(mutex);
    // Every request names the device, so the id is read once and kept while its two files stand as they were read or
    // written: any change of either, a deletion, a damage, another id, another profile, reads them whole again, and
    // that read puts both back on the disk.
    const std::string path = Path::Combine(Folders::Persistent(), "device.id");
    const KeptFile file(path, "The device id");
    if (!known.Id.empty() && known.Path == path && known.File == StampOf(path) &&
        known.Copy == StampOf(file.CopyPath())) {
        return known.Id;
    }
    // The android id of the device id is taken from it: a copy beside it, and only its own form is taken.
    std::string id = Trim(
        file.Read(KeptFile::ReadsWhen([](std::string_view text) { return IsGuidDigits(Trim(text)); })).value_or(""));
    if (id.empty()) {
        id = NewGuidDigits();
        file.Write(id);
    }
    HideInLogs(id);
    known = {.Path = path, .Id = id, .File = StampOf(path), .Copy = StampOf(file.CopyPath())};
    // A file that could not be put back is read again at the next call, which tries again.
    if (!known.File || !known.Copy) {
        known.Id.clear();
    }
    return id;
}

int Device::AvailableMemoryMegabytes()
{
    return MegabytesIn("/proc/meminfo", "MemAvailable");
}

int Device::ProcessMemoryMegabytes()
{
    return MegabytesIn("/proc/self/status", "VmRSS");
}

std::string Device::LocalAddress()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return {};
    }
    std::array<char, INET_ADDRSTRLEN> text{};
    for (const ifaddrs* entry = interfaces; entry && text.front() == 0; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_LOOPBACK) == 0) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text.data(), text.size());
        }
    }
    freeifaddrs(interfaces);
    return text.data();
}

NetworkReachability Device::Reachability()
{
    if (const int given = g_ReachabilityOverride; given != kNoOverride) {
        return static_cast<NetworkReachability>(given);
    }
    return AnyInterfaceIsUp() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::OverrideReachability(std::optional<NetworkReachability> reachability)
{
    g_ReachabilityOverride = reachability ? static_cast<int>(*reachability) : kNoOverride;
}

} // namespace engine
