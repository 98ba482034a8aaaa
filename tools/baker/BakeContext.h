#pragma once

#include "baker/Fwd.h"
#include "baker/source/Source.h"

#include <map>
#include <string>
#include <typeinfo>

namespace baker {

/// All that the baking of one bundle may learn beyond its own assets. It notes every answer: the bundle need not be
/// baked again while they all still hold.
class BakeContext
{
public:
    /// Questions and their answers.
    using Inputs = std::map<std::string, std::string>;

    explicit BakeContext(const Catalog& catalog) : m_Catalog(catalog) {}

    /// The asset that a field refers to. Throws `BakeError` when there is none.
    const AssetEntry& Refer(const Source& name, const std::type_info& type);
    /// An asset whose description goes into the one being baked.
    const AssetEntry& Consult(const Source& name, const std::type_info& type);
    /// A text, or the content of `{file: name}`.
    std::string TextOrFile(const Source& value);

    const std::map<std::string, const AssetEntry*>& Referred() const { return m_Referred; }
    const Inputs& NotedInputs() const { return m_Inputs; }
    bool StillHold(const Inputs& inputs) const;

private:
    void Note(const std::string& question);
    std::string Answer(const std::string& question) const;

    const Catalog& m_Catalog;
    std::map<std::string, const AssetEntry*> m_Referred;
    Inputs m_Inputs;
};

} // namespace baker
