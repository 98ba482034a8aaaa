// A kept file and its copy lie in the profile, where a kill, a full disk or the player can leave anything. Whatever the
// two hold, a read gives the text of one of them that its judge does not call damaged, or none; what it gives is on
// the disk twice when it returns (the file as it is, the copy behind its check line), a sealed copy that checks out
// and reads beats the file, and a second read gives the same text without a word in the log. What it gives nothing
// for is set aside, so that the next save starts clean.
//
// The first byte says which of the two are there, whether the copy gets a check line that holds, and which judge
// reads them; the next two give the length of the file's text, and the copy's text is the rest.

#include "FuzzChecks.h"
#include "base/crypto/Hash.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"

#include <string>
#include <string_view>

namespace {

using base::KeptFile;
using fuzz::Require;

/// Counts what reaches the log, and prints nothing: every damaged input is reported.
class Counting final : public base::LogHandler
{
public:
    int Reports = 0;

    void Handle(const base::LogMessage& message) override { Reports += message.Level >= base::LogLevel::Warning; }
};

/// The judges of the kept files: JSON objects as the preferences are, and one that tells damaged, read and checked
/// texts apart as a format with a version mark does.
KeptFile::Judge JudgeOf(int choice)
{
    if (choice == 0) {
        return KeptFile::ReadsWhen([](std::string_view text) {
            const std::optional<base::Json> json = base::Json::TryParse(text);
            return json && json->IsObject();
        });
    }
    return [](std::string_view text) {
        if (text.empty() || text.find('\0') != std::string_view::npos) {
            return KeptFile::Verdict::Damaged;
        }
        return text.starts_with("v2\n") ? KeptFile::Verdict::Checked : KeptFile::Verdict::Reads;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Counting log;
    static base::LogHandler* const loud = base::SetLogHandler(&log);
    (void)loud;
    static const base::TemporaryFolder home;
    if (size < 3) {
        return 0;
    }
    const bool hasFile = (data[0] & 1) != 0;
    const bool hasCopy = (data[0] & 2) != 0;
    const bool isSealed = (data[0] & 4) != 0;
    const KeptFile::Judge judge = JudgeOf((data[0] >> 3) & 1);
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string_view fileText = rest.substr(0, std::min<size_t>(rest.size(), data[1] | (data[2] << 8)));
    const std::string_view copyText = rest.substr(fileText.size());

    const std::string folder = home / "kept";
    base::Directory::Delete(folder);
    base::Directory::Create(folder);
    const KeptFile kept(base::Path::Combine(folder, "kept.json"), "The fuzzed file");
    if (hasFile) {
        base::File::WriteText(kept.Path(), fileText);
    }
    // A copy that a save wrote carries the check of its text; without one it is the text alone, as older versions
    // wrote it, or a line that the fuzzer makes up.
    const std::string copy =
        isSealed ? base::Concat("#kept sha256 ", base::Sha256Hex(copyText), "\n", copyText) : std::string(copyText);
    if (hasCopy) {
        base::File::WriteText(kept.CopyPath(), copy);
    }

    const std::optional<std::string> read = kept.Read(judge);
    if (!hasFile && !hasCopy) {
        Require(!read && !kept.Exists());
        return 0;
    }
    if (!read) {
        // Neither reads: both are set aside, and the next save starts clean.
        Require(!kept.Exists());
        return 0;
    }
    Require(judge(*read) != KeptFile::Verdict::Damaged);
    const std::string_view copied = isSealed ? copyText : std::string_view(copy);
    Require((hasFile && *read == fileText) || (hasCopy && *read == copied));
    if (hasCopy && isSealed && judge(copyText) != KeptFile::Verdict::Damaged) {
        Require(*read == copyText);
    }
    // The bytes as they stand, a byte order mark too: the file keeps its text as its owner wrote it.
    const std::optional<base::Bytes> onDisk = base::File::TryReadBytes(kept.Path());
    Require(onDisk && base::ToText(*onDisk) == *read && kept.ReadCopy() == *read);

    const int reports = log.Reports;
    Require(kept.Read(judge) == read && log.Reports == reports);
    return 0;
}
