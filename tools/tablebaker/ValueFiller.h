#pragma once

#include "baker/source/Source.h"
#include "config/schema/ValueRef.h"

namespace baker {

class NamedNumbers;
class TextCatalog;

/// Sets a row's values from YAML, by the row's description. Whatever does not fit throws `BakeError`.
class ValueFiller
{
public:
    ValueFiller(const NamedNumbers& numbers, const TextCatalog& texts) : m_Numbers(numbers), m_Texts(texts) {}

    /// Null leaves the target as it is.
    void Fill(Cfg::ValueRef target, const Source& value) const;

    template <class T>
    T Read(const Source& value) const
    {
        T result{};
        Fill(Cfg::ValueRef::To(result), value);
        return result;
    }

private:
    void FillRecord(Cfg::ValueRef record, const Source& value) const;
    template <class T>
    T ReadScalar(const Source& value) const;

    const NamedNumbers& m_Numbers;
    const TextCatalog& m_Texts;
};

} // namespace baker
