#pragma once

#include "map/Fwd.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

namespace QEL::Map {

/// Comparisons of doubles within a tolerance, by default the smallest positive double.
namespace MathDouble {

inline constexpr double kDefaultTolerance = std::numeric_limits<double>::denorm_min();

inline bool Approximately(double a, double b, double esp = kDefaultTolerance)
{
    return std::abs(a - b) <= esp;
}

inline bool GE(double a, double b, double esp = kDefaultTolerance)
{
    return Approximately(a, b, esp) || a - b >= esp;
}

inline bool LE(double a, double b, double esp = kDefaultTolerance)
{
    return Approximately(a, b, esp) || b - a >= esp;
}

} // namespace MathDouble

/// A point or direction in double precision, for clamps whose sums would lose too much in floats.
struct Vector3d
{
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr Vector3d() = default;
    constexpr Vector3d(double x, double y, double z) : x(x), y(y), z(z) {}

    double GetMagnitude() const { return std::sqrt(x * x + y * y + z * z); }

    /// Leaves a vector of no length as it is.
    void Normalize()
    {
        const double magnitude = GetMagnitude();
        if (!MathDouble::Approximately(magnitude, 0)) {
            x /= magnitude;
            y /= magnitude;
            z /= magnitude;
        }
    }

    /// The zero vector for a vector of no length.
    Vector3d GetNormalized() const
    {
        Vector3d normalized = *this;
        normalized.Normalize();
        return MathDouble::Approximately(GetMagnitude(), 0) ? Vector3d() : normalized;
    }

    static constexpr double Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// `onNormal` is taken to have length 1: the result is not divided by its square.
    static constexpr Vector3d Project(const Vector3d& a, const Vector3d& onNormal)
    {
        return onNormal * Dot(a, onNormal);
    }

    friend constexpr Vector3d operator+(const Vector3d& a, const Vector3d& b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3d operator-(const Vector3d& a, const Vector3d& b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3d operator*(const Vector3d& a, double v) { return {a.x * v, a.y * v, a.z * v}; }
};

} // namespace QEL::Map

template <>
struct std::hash<QEL::Map::Vector3d>
{
    std::size_t operator()(const QEL::Map::Vector3d& v) const noexcept
    {
        const std::hash<double> hash;
        return hash(v.x) ^ (hash(v.y) << 2) ^ (hash(v.z) >> 2);
    }
};
