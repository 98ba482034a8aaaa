#pragma once

#include "config/store/FileSource.h"

#include <any>
#include <string>
#include <unordered_map>
#include <vector>

namespace Cfg {

/// The base of the classes that give names to designers' values. For one thread at a time.
///
/// Each constant is parsed when it is first read. One that the file lacks throws `std::out_of_range`, and a malformed
/// one `FormatError` or `std::invalid_argument`; the others stay readable.
class ConstantSet : public Object
{
public:
    /// Reads the file, and throws if it cannot.
    explicit ConstantSet(const SetType& type, const FileSource& source = {});

    /// `index` counts the constants of the set's type.
    const std::any& ValueAt(size_t index) const;

protected:
    template <class T>
    const T& Read(size_t index) const
    {
        return *std::any_cast<T>(&ValueAt(index));
    }

private:
    const SetType& m_Type;
    // Each instance keeps the file that it was made from: one kept over a clean-up would otherwise fail its constants
    // until the next load, and then mix the values of two files.
    std::unordered_map<std::string, std::string> m_Content;
    mutable std::vector<std::any> m_Values;
};

} // namespace Cfg
