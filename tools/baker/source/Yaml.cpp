/*
 * Turns the event stream of yaml-cpp into a tree of values. Start events push a container on a
 * stack, and end events pop it, build the finished value and pass it to Add, which puts it into
 * the container now on top or makes it the root. Anchored values are also kept by their anchor for
 * later aliases. ParseYaml drives the builder until no document is left and turns parser
 * exceptions into errors with a file and line.
 */
#include "baker/source/Yaml.h"

#include "base/files/File.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <map>
#include <sstream>
#include <unordered_set>

namespace baker {

namespace {

/// Builds a `Source` from the parser's events, which unlike the library's own tree tell quoted text from plain.
class SourceBuilder final : public YAML::EventHandler
{
public:
    explicit SourceBuilder(const std::string& fileName) : m_File(std::make_shared<const std::string>(fileName)) {}

    const Source& Root() const { return m_Root; }
    // Marks of yaml-cpp count lines from 0, while people count from 1.
    Location Locate(const YAML::Mark& mark) const { return {m_File, mark.line + 1}; }

    void OnDocumentStart(const YAML::Mark& mark) override
    {
        if (std::exchange(m_Started, true)) {
            throw BakeError(Locate(mark), "a file holds one document only");
        }
    }
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Add(Source(Locate(mark)), anchor); }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        // Add registers an anchor only when its value is finished. In `&a [*a]` the list is still
        // open when the alias comes, so the anchor is not there yet.
        if (!m_Anchors.contains(anchor)) {
            throw BakeError(Locate(mark), "an alias cannot stand inside its own anchor");
        }
        Add(m_Anchors.at(anchor), YAML::NullAnchor);
    }

    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override
    {
        // For a scalar without an explicit tag, yaml-cpp passes "!" if it is not plain and "?" if
        // it is.
        Add(Source(Locate(mark), value, tag == "!"), anchor);
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override
    {
        m_Open.push_back({Locate(mark), anchor});
    }

    void OnSequenceEnd() override
    {
        // Close has to run before Add; otherwise the list would be added to itself instead of its
        // parent.
        Container list = Close();
        Add(Source(list.Where, std::move(list.Values)), list.Anchor);
    }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override
    {
        m_Open.push_back({Locate(mark), anchor});
    }

    void OnMapEnd() override
    {
        const Container map = Close();
        Source::Map entries;
        std::unordered_set<std::string_view> seen;
        for (std::size_t i = 0; i + 1 < map.Values.size(); i += 2) {
            const Source& key = map.Values[i];
            // The map has already been popped, so an empty stack means that this is the root map,
            // where repeated keys are allowed. The set can hold views because the key texts live
            // in `map` until the end of this method. A key that is null, a list or a map throws in
            // Text.
            if (!m_Open.empty() && !seen.insert(key.Text()).second) {
                key.Fail("the key '" + key.Text() + "' is given twice");
            }
            // Moves the value to the line of its key, also when it starts further down or comes
            // from an alias.
            entries.push_back({key.Text(), map.Values[i + 1].At(key.Where())});
        }
        Add(Source(map.Where, std::move(entries)), map.Anchor);
    }

private:
    struct Container
    {
        Location Where;
        YAML::anchor_t Anchor;
        Source::List Values; ///< Of a map: key, value, key, value.
    };

    Container Close()
    {
        Container container = std::move(m_Open.back());
        m_Open.pop_back();
        return container;
    }

    void Add(Source value, YAML::anchor_t anchor)
    {
        // Copies the value for aliases before it is moved away below.
        if (anchor != YAML::NullAnchor) {
            m_Anchors.insert_or_assign(anchor, value);
        }
        if (m_Open.empty()) {
            m_Root = std::move(value);
        } else {
            m_Open.back().Values.push_back(std::move(value));
        }
    }

    std::shared_ptr<const std::string> m_File;
    std::vector<Container> m_Open;
    std::map<YAML::anchor_t, Source> m_Anchors;
    Source m_Root;
    bool m_Started = false;
};

} // namespace

Source ParseYaml(const std::string& text, const std::string& fileName)
{
    SourceBuilder builder(fileName);
    std::istringstream stream(text);
    try {
        YAML::Parser parser(stream);
        // An empty text brings no document, so the root stays null.
        while (parser.HandleNextDocument(builder)) {
        }
    } catch (const YAML::Exception& error) {
        throw BakeError(builder.Locate(error.mark), "malformed YAML: " + error.msg);
    }
    return builder.Root();
}

Source ReadYamlFile(const std::string& path)
{
    return ParseYaml(File::ReadText(path), path);
}

} // namespace baker
