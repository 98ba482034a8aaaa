#pragma once

#include "baker/Fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace baker {

/// Collects mistakes, so that one run reports as many as it can.
class ErrorList
{
public:
    /// Runs one piece of work and notes what it throws. Returns whether it ended normally.
    bool Attempt(const std::function<void()>& work);
    /// The same, naming the asset whenever the error's own line does not lead to it.
    bool Attempt(const AssetEntry& asset, const std::function<void()>& work);

    bool IsEmpty() const { return m_Messages.empty(); }
    const std::vector<std::string>& Messages() const { return m_Messages; }

private:
    std::vector<std::string> m_Messages;
};

} // namespace baker
