/*
 * Gathers matching log texts through a listener, with one mutex between the threads that log and
 * the test that reads.
 */
#include "support/base/LogLines.h"

#include <algorithm>
#include <utility>

namespace test {

LogLines::LogLines(std::string part)
    : m_Part(std::move(part)), m_Listener([this](const base::LogMessage& message) {
          if (message.Text.find(m_Part) == std::string_view::npos) {
              return;
          }
          const std::lock_guard lock(m_Mutex);
          m_Lines.emplace_back(message.Text);
      })
{}

std::vector<std::string> LogLines::Lines() const
{
    const std::lock_guard lock(m_Mutex);
    // The copy is made before the lock is released, so later messages do not change what the
    // caller holds.
    return m_Lines;
}

bool LogLines::Has(std::string_view part) const
{
    const std::lock_guard lock(m_Mutex);
    return std::ranges::any_of(m_Lines,
                               [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

} // namespace test
