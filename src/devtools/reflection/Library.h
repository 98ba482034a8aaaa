#pragma once

#include "devtools/reflection/Type.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Xpron {

/// A named set of registered types, which a context may be given to see. Its types are listed in the order of
/// their registration and found by their full names.
class Library
{
public:
    explicit Library(std::string fullName) : m_FullName(std::move(fullName)) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& FullName() const { return m_FullName; }

    /// Registers a type. Its base is the core library's Object unless another is given.
    Type& AddType(std::string nameSpace, std::string name, const Type* base = nullptr);
    /// Registers an array type of the element type, named as the element with "[]".

    const std::deque<Type>& Types() const { return m_Types; }
    const Type* FindType(std::string_view fullName) const;

private:
    std::string m_FullName;
    std::deque<Type> m_Types;
};

/// The libraries that the program opts in to show to the evaluator. Nothing is registered unless a host or a test
/// adds it; the core library of the keyword types comes first and always exists.
class Registry
{
public:
    /// Adds a library, or returns the one of that name. The core library cannot be added to.
    static Library& Add(const std::string& fullName);
    static const Library* Find(std::string_view fullName);
    static std::vector<const Library*> All();

private:
    static std::mutex& Lock();
    static std::deque<Library>& Libraries();
};

} // namespace Xpron
