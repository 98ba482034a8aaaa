#pragma once

#include "baker/Fwd.h"
#include "base/bytes/Bytes.h"

#include <set>
#include <string>

namespace baker {

/// The folder that a bake fills. Names are relative to it.
class OutputFolder
{
public:
    explicit OutputFolder(std::string folder) : m_Folder(std::move(folder)) {}

    std::string PathOf(const std::string& name) const;
    /// Leaves a file alone that has this content already.
    void Write(const std::string& name, ByteSpan content);
    /// Counts a file of an earlier bake as written by this one.
    void Keep(const std::string& name) { m_Files.insert(name); }

    /// What this bake has written or kept so far.
    const std::set<std::string>& Files() const { return m_Files; }

private:
    std::string m_Folder;
    std::set<std::string> m_Files;
};

} // namespace baker
