#pragma once

#include "base/files/File.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace base {

/// A file whose loss would cost the player something that no server gives back: a character, a receipt, a key. Each
/// save writes a copy beside the file ("name.copy") and then the file, each crash-safe. The copy begins with a line
/// that holds the SHA-256 of the text after it, so that a copy tells by itself whether it is whole, whatever the
/// format; the file keeps its format as it stands.
///
/// A read takes the copy while its check holds, since it is written first, and the file when the copy is missing or
/// damaged. What it takes is on the disk twice before it returns: a damaged file is set aside beside itself and
/// written again from the copy, a file that a kill left one save behind its copy is written again, and a copy that is
/// missing or damaged is written again from the file, a damaged one set aside first. Whatever is set aside stays,
/// beside what earlier damages set aside, as evidence. A copy of an older version, the text alone, is judged as a file,
/// and the file, which was written before it, beats it while it reads. A repair that the disk refuses is reported once
/// per file and process; the next save tries again.
///
/// The owner serialises the reads and saves of one file; the class keeps no state of its own.
class KeptFile
{
public:
    /// How far a text reads as the file's content. A text that carries a check of itself, which it meets, beats one
    /// that merely reads: a file of an older version beside a copy with its check was written by something else.
    enum class Verdict
    {
        Damaged,
        Reads,
        Checked
    };
    using Judge = std::function<Verdict(std::string_view text)>;

    /// `what` names the file in the reports ("The preferences"); a damaged file is set aside as the path with
    /// `asideSuffix`, numbered from the second (".damaged.2") so that no earlier one is overwritten.
    KeptFile(std::string path, std::string what, std::string asideSuffix = ".damaged");

    /// A judge that tells only whether a text reads.
    static Judge ReadsWhen(std::function<bool(std::string_view text)> reads);

    const std::string& Path() const { return m_Path; }
    std::string CopyPath() const { return m_Path + ".copy"; }
    /// Whether the file or its copy is there, whatever it holds.
    bool Exists() const;

    /// The text of the last save that either file holds whole; none when neither is there or neither reads, which is
    /// reported unless neither is there.
    std::optional<std::string> Read(const Judge& judge, File::Access access = File::Access::Normal) const;
    /// The copy first, then the file. Throws IoError.
    void Write(std::string_view text, File::Access access = File::Access::Normal) const;
    /// The text of the copy when its check holds.
    std::optional<std::string> ReadCopy() const;
    /// Removes the file and its copy.
    void Delete() const;

private:
    /// Writes one of the two again, and reports once when the disk refuses.
    void Repair(const std::string& path, std::string_view text, File::Access access) const;
    /// Moves a file that cannot be read to the first free name with the suffix, and gives that name; the path itself
    /// where the disk refuses.
    std::string SetAside(const std::string& path) const;

    std::string m_Path;
    std::string m_What;
    std::string m_AsideSuffix;
};

} // namespace base
