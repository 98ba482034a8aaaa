#pragma once

#include <utility>

namespace base {

/// Owns one of the system's file descriptors, and closes it at its end. A negative number stands for none.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int number) : m_Number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_Number(std::exchange(other.m_Number, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept
    {
        std::swap(m_Number, other.m_Number);
        return *this;
    }
    ~Descriptor();

    int Get() const { return m_Number; }
    explicit operator bool() const { return m_Number >= 0; }

private:
    int m_Number = -1;
};

} // namespace base
