#pragma once

#include <cstddef>
#include <deque>

namespace QEL {

/// Estimates the network's one-way delay from the last few samples, leaving outliers aside.
class DelayEstimator
{
public:
    static constexpr size_t DelaySampleCount = 10;

    /// A negative sample, which a clock that was set back gives, counts as 0.
    void Add(double sample);
    double Estimate() const;

private:
    std::deque<double> m_DelaySamples; // oldest first
};

} // namespace QEL
