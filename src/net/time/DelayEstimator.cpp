/*
 * Keeps a sliding window of the latest delay samples and averages them, so that a single spike
 * does not shift the result.
 */
#include "net/time/DelayEstimator.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace QEL {
namespace {

/// A sample of more than this many times the median is an outlier.
constexpr double kOutlierFactor = 2.5;

} // namespace

void DelayEstimator::Add(double sample)
{
    if (m_DelaySamples.size() == DelaySampleCount) {
        m_DelaySamples.pop_front();
    }
    m_DelaySamples.push_back(std::max(sample, 0.0));
}

double DelayEstimator::Estimate() const
{
    // Too few samples for a median to single out a spike: the oldest one stands for all.
    if (m_DelaySamples.size() < 3) {
        return m_DelaySamples.empty() ? 0 : m_DelaySamples.front();
    }
    std::vector<double> sorted(m_DelaySamples.begin(), m_DelaySamples.end());
    std::ranges::sort(sorted);
    const double median = sorted[sorted.size() / 2];
    // Samples 10, 12, 14, 16, 100 have the median 14 and the limit 35, so 100 drops out and the
    // mean is 13. No sample is below 0, so the median itself stays within the limit and the
    // divisor is at least 1.
    const auto outliers = std::ranges::upper_bound(sorted, kOutlierFactor * median);
    return std::accumulate(sorted.begin(), outliers, 0.0) / static_cast<double>(outliers - sorted.begin());
}

} // namespace QEL
