/*
 * Runs work under a catch and stores the messages of standard exceptions, so that the caller can
 * go on with the next piece.
 */
#include "baker/ErrorList.h"

#include "baker/Catalog.h"

namespace baker {

bool ErrorList::Attempt(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        m_Messages.emplace_back(error.what());
        return false;
    }
}

bool ErrorList::Attempt(const AssetEntry& asset, const std::function<void()>& work)
{
    const Location& declared = asset.Declared.Where();
    try {
        work();
        return true;
    } catch (const BakeError& error) {
        const bool elsewhere = error.Where.File != declared.File || error.Where.Line < declared.Line;
        m_Messages.push_back(error.what() +
                             (elsewhere ? " (in " + asset.Name() + ", " + declared.ToString() + ")" : ""));
    } catch (const std::exception& error) {
        m_Messages.push_back(declared.ToString() + ": " + error.what());
    }
    return false;
}

} // namespace baker
