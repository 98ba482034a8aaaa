#include "base/files/KeptFile.h"

#include "base/crypto/Hash.h"
#include "base/log/Log.h"
#include "base/text/Format.h"

#include <mutex>
#include <set>

namespace base {
namespace {

/// The files whose last repair the disk refused, so that a disk that goes on refusing is reported once.
class Refused
{
public:
    /// Whether the file was not refused before.
    bool Add(const std::string& path)
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Paths.insert(path).second;
    }
    void Remove(const std::string& path)
    {
        const std::scoped_lock lock(m_Mutex);
        m_Paths.erase(path);
    }

private:
    std::mutex m_Mutex;
    std::set<std::string> m_Paths;
};

Refused& RefusedRepairs()
{
    static auto* const refused = new Refused; // any thread, until the very end
    return *refused;
}

/// The bytes of a file as text; none when it is missing or cannot be read.
std::optional<std::string> ReadRaw(const std::string& path)
{
    const std::optional<Bytes> bytes = File::TryReadBytes(path);
    return bytes ? std::optional(ToText(*bytes)) : std::nullopt;
}

KeptFile::Verdict Judged(const std::optional<std::string>& text, const KeptFile::Judge& judge)
{
    return text ? judge(*text) : KeptFile::Verdict::Damaged;
}

/// Starts each copy, followed by the SHA-256 of the text after the line: a copy checks itself, whatever the format.
constexpr std::string_view kSeal = "#kept sha256 ";
constexpr size_t kSealedHeader = kSeal.size() + 64 + 1;

std::string Sealed(std::string_view text)
{
    return Concat(kSeal, Sha256Hex(text), "\n", text);
}

/// A copy as read: its text, whether it carries its check, and how far it reads.
struct Copy
{
    std::optional<std::string> Text;
    bool IsSealed = false;
    KeptFile::Verdict Verdict = KeptFile::Verdict::Damaged;
};

/// A copy of an older version is the text alone, and is judged as a file.
Copy Opened(const std::optional<std::string>& raw, const KeptFile::Judge& judge)
{
    if (!raw) {
        return {};
    }
    if (!raw->starts_with(kSeal)) {
        return {raw, false, judge(*raw)};
    }
    if (raw->size() < kSealedHeader || (*raw)[kSealedHeader - 1] != '\n') {
        return {std::nullopt, true};
    }
    std::string text = raw->substr(kSealedHeader);
    if (raw->substr(kSeal.size(), 64) != Sha256Hex(text)) {
        return {std::nullopt, true};
    }
    const KeptFile::Verdict verdict = judge(text);
    return {std::move(text), true, verdict};
}

} // namespace

KeptFile::KeptFile(std::string path, std::string what, std::string asideSuffix)
    : m_Path(std::move(path)), m_What(std::move(what)), m_AsideSuffix(std::move(asideSuffix))
{}

KeptFile::Judge KeptFile::ReadsWhen(std::function<bool(std::string_view text)> reads)
{
    return
        [reads = std::move(reads)](std::string_view text) { return reads(text) ? Verdict::Reads : Verdict::Damaged; };
}

bool KeptFile::Exists() const
{
    return File::Exists(m_Path) || File::Exists(CopyPath());
}

std::optional<std::string> KeptFile::Read(const Judge& judge, File::Access access) const
{
    const bool hasFile = File::Exists(m_Path);
    const bool hasCopy = File::Exists(CopyPath());
    if (!hasFile && !hasCopy) {
        return std::nullopt;
    }
    const std::optional<std::string> file = hasFile ? ReadRaw(m_Path) : std::nullopt;
    const Verdict fileVerdict = Judged(file, judge);
    const Copy copy = Opened(hasCopy ? ReadRaw(CopyPath()) : std::nullopt, judge);
    const bool fileReads = fileVerdict != Verdict::Damaged;
    const bool copyReads = copy.Verdict != Verdict::Damaged;
    // A sealed copy is written before the file and checks itself: while it reads, it holds the last save, and a file
    // that differs was cut short by a kill between the two writes or damaged. A copy of an older version was written
    // after the file, which holds the last save while it reads.
    const bool takesFile = fileReads && (!copyReads || (!copy.IsSealed && fileVerdict >= copy.Verdict));
    if (takesFile) {
        if (hasCopy && !copyReads) {
            LogWarning(Format("{0} in '{1}': the copy of its last save cannot be read; it is set aside as '{2}' and "
                              "written again from the file.",
                              m_What, m_Path, SetAside(CopyPath())));
        }
        if (!copy.IsSealed || !copyReads || *copy.Text != *file) {
            Repair(CopyPath(), Sealed(*file), access);
        }
        return file;
    }
    if (copyReads) {
        // A file that reads worse than its copy, such as one without the check that every save writes, was written
        // by something else.
        if (hasFile && fileVerdict < copy.Verdict) {
            LogError(Format("{0} in '{1}': the file cannot be read; it is set aside as '{2}', and the last save is "
                            "read from its copy and written back.",
                            m_What, m_Path, SetAside(m_Path)));
        } else if (!hasFile) {
            // A kill between the first write of the copy and the first of the file leaves this too.
            LogWarning(Format("{0} in '{1}': the file is missing; the last save is read from its copy and written "
                              "back.",
                              m_What, m_Path));
        } else if (*file != *copy.Text) {
            LogWarning(Format("{0} in '{1}': the file is not the last save that its copy holds; it is written again "
                              "from the copy.",
                              m_What, m_Path));
        }
        // At once: until then the copy alone holds the last save, and the next save would write over it.
        if (file != copy.Text) {
            Repair(m_Path, *copy.Text, access);
        }
        if (!copy.IsSealed) {
            Repair(CopyPath(), Sealed(*copy.Text), access);
        }
        return copy.Text;
    }
    const std::string fileAside = hasFile ? SetAside(m_Path) : std::string();
    const std::string copyAside = hasCopy ? SetAside(CopyPath()) : std::string();
    LogError(hasFile ? Format("{0} in '{1}': the file cannot be read, and no copy of its last save reads; what is "
                              "there is set aside as '{2}'{3}.",
                              m_What, m_Path, fileAside, hasCopy ? Format(" and '{0}'", copyAside) : std::string())
                     : Format("{0} in '{1}': the file is missing, and the copy of its last save cannot be read; it is "
                              "set aside as '{2}'.",
                              m_What, m_Path, copyAside));
    return std::nullopt;
}

std::optional<std::string> KeptFile::ReadCopy() const
{
    const Copy copy = Opened(ReadRaw(CopyPath()), [](std::string_view) { return Verdict::Reads; });
    return copy.IsSealed ? copy.Text : std::nullopt;
}

void KeptFile::Write(std::string_view text, File::Access access) const
{
    File::WriteText(CopyPath(), Sealed(text), access);
    File::WriteText(m_Path, text, access);
    RefusedRepairs().Remove(m_Path);
}

void KeptFile::Delete() const
{
    File::Delete(m_Path);
    File::Delete(CopyPath());
}

void KeptFile::Repair(const std::string& path, std::string_view text, File::Access access) const
{
    try {
        File::WriteText(path, text, access);
        RefusedRepairs().Remove(m_Path);
    } catch (const IoError& error) {
        if (RefusedRepairs().Add(m_Path)) {
            LogWarning(Format("{0} in '{1}': '{2}' cannot be written again now; the next save tries again: {3}", m_What,
                              m_Path, path, error.what()));
        }
    }
}

std::string KeptFile::SetAside(const std::string& path) const
{
    try {
        return File::SetAside(path, m_AsideSuffix);
    } catch (const IoError& error) {
        LogWarning(Format("{0} in '{1}': '{2}' cannot be set aside: {3}", m_What, m_Path, path, error.what()));
        return path;
    }
}

} // namespace base
