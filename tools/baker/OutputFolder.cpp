/*
 * Writes output files only when their bytes differ, and records each name either way, so that
 * `Files` covers the unchanged ones too.
 */
#include "baker/OutputFolder.h"

#include "base/files/File.h"
#include "base/files/Path.h"

namespace baker {

std::string OutputFolder::PathOf(const std::string& name) const
{
    return Path::CombineInside(m_Folder, name);
}

void OutputFolder::Write(const std::string& name, ByteSpan content)
{
    // A file that cannot be read counts as different.
    const std::optional<Bytes> present = File::TryReadBytes(PathOf(name));
    if (!present || AsText(*present) != AsText(content)) {
        File::WriteBytes(PathOf(name), content);
    }
    Keep(name);
}

} // namespace baker
