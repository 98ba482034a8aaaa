/*
 * Answers what a bundle's assets ask about other assets and files, and notes each question with
 * its answer. Refer, Consult and TextOrFile do the noting while a bundle is baked; the next bake
 * hands the notes to StillHold, which asks the same questions again. Both go through Answer, so
 * the two results can be compared as plain strings.
 */
#include "baker/BakeContext.h"

#include "baker/AssetKind.h"
#include "baker/Catalog.h"
#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "base/files/Path.h"

#include <algorithm>

namespace baker {

namespace {

// The first character of a question says what it asks about the rest.
constexpr char kWhereIsAsset = 'w';
constexpr char kWhatIsAsset = 'a';
constexpr char kWhatIsFile = 'f';

} // namespace

const AssetEntry& BakeContext::Refer(const Source& name, const std::type_info& type)
{
    const AssetEntry& entry = m_Catalog.Get(name, type);
    // Looked up before it is noted, so a name that fails leaves no question behind. For the name
    // Crab the question is "wCrab".
    Note(kWhereIsAsset + name.Text());
    m_Referred.emplace(entry.Path, &entry);
    return entry;
}

const AssetEntry& BakeContext::Consult(const Source& name, const std::type_info& type)
{
    const AssetEntry& entry = m_Catalog.Get(name, type);
    Note(kWhatIsAsset + name.Text());
    return entry;
}

std::string BakeContext::TextOrFile(const Source& value)
{
    if (!value.Has("file")) {
        return value.Text();
    }
    value.AllowOnly({"file"});
    const Source name = value["file"];
    // The name is relative to the folder of the source file in which it is written, not to the
    // content folder.
    const std::string path = Path::Combine(Path::GetDirectoryName(name.Where().FileName()), name.Text());
    const std::optional<Bytes> bytes = File::TryReadBytes(path);
    if (!bytes) {
        name.Fail("cannot read " + path);
    }
    Note(kWhatIsFile + path);
    return ToText(*bytes);
}

bool BakeContext::StillHold(const Inputs& inputs) const
{
    return std::ranges::all_of(inputs, [this](const auto& input) { return Answer(input.first) == input.second; });
}

void BakeContext::Note(const std::string& question)
{
    if (!m_Inputs.contains(question)) {
        // The first answer stays, however often the same question comes up during one bake.
        m_Inputs.emplace(question, Answer(question));
    }
}

std::string BakeContext::Answer(const std::string& question) const
{
    const char topic = question.at(0);
    const std::string subject = question.substr(1);
    if (topic == kWhatIsFile) {
        // A missing file answers with an empty string, which differs from any noted hash, so
        // deleting the file makes the bundle stale.
        return File::Exists(subject) ? Md5HexOfFile(subject) : std::string();
    }
    std::string answer;
    // The answers of all candidates are joined, so one more or one fewer asset for the name also
    // changes the result. A 'w' question leaves out the signature: editing a merely referred asset
    // does not stale the bundle.
    for (const AssetEntry* entry : m_Catalog.Candidates(subject)) {
        answer += topic == kWhatIsAsset ? entry->Signature()
                                        : entry->Path + entry->Kind->Name + entry->Bundle + entry->Atlas +
                                              entry->Declared.Where().FileName();
    }
    return answer;
}

} // namespace baker
