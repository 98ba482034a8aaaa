#include "sdk/chat/xmpp/StanzaReaderState.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ZUB::Xmpp {
namespace {

/// Whether what the element takes in memory, with the room that its parts keep to grow, stays within `room`, from
/// which it is taken.
bool FitsRoom(const Element& element, size_t& room)
{
    const auto take = [&room](size_t bytes) {
        if (bytes > room) {
            return false;
        }
        room -= bytes;
        return true;
    };
    // A short text stands inside its string.
    const auto heap = [](const std::string& text) {
        return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
    };
    if (!take(element.Children.capacity() * sizeof(Element) +
              element.Attributes.capacity() * sizeof(std::pair<std::string, std::string>) + heap(element.Name) +
              heap(element.Namespace) + heap(element.Text))) {
        return false;
    }
    for (const auto& [key, value] : element.Attributes) {
        if (!take(heap(key) + heap(value))) {
            return false;
        }
    }
    return std::ranges::all_of(element.Children, [&room](const Element& child) { return FitsRoom(child, room); });
}

} // namespace

using namespace Reader;

/// Opens the element of the start tag in `Tag`.
bool StanzaParser::State::OpenReadElement(std::vector<Event>& events)
{
    if (Depth == 1) {
        ElementStart = Offset + TokenStart;
        Cost = 0;
    }
    if (Depth > kMaxDepth) {
        return Fail("the element is nested too deeply");
    }
    if (IsDropping) {
        return OpenDroppedElement();
    }
    // A tag that costs more than the bound by its count of attributes alone is dropped before its attributes
    // take any room.
    const size_t least = StanzaParser::kElementCost + Tag.Count() * StanzaParser::kAttributeCost;
    if (Cost + least > MaxCost) {
        return OpenTooCostly(events, Cost + least);
    }
    // An element is read over one that was read before where there is one, a stanza given back or a child of
    // it, overwriting its parts in place; what it held beyond the new element goes as that ends.
    Element* node = nullptr;
    if (Depth == 1) {
        if (!Spares.empty()) {
            Stanza = std::move(Spares.back());
            Spares.pop_back();
        }
        node = &Stanza;
    } else {
        // Only the innermost open element gains children, so the pointers to those outside it stay valid.
        Unclosed& parent = Open.back();
        if (parent.Children == 0) {
            Cost += StanzaParser::kChildrenCost;
        }
        std::vector<Element>& siblings = parent.Node->Children;
        if (parent.Children < siblings.size()) {
            node = &siblings[parent.Children];
        } else {
            if (siblings.empty()) {
                siblings.reserve(4);
            }
            node = &siblings.emplace_back();
        }
        ++parent.Children;
    }
    node->Text.clear();
    const size_t outer = Names.Size();
    if (!Build(*node)) {
        return false;
    }
    Cost += StanzaParser::kElementCost + node->Name.size() + node->Namespace.size();
    for (const auto& [key, value] : node->Attributes) {
        Cost += StanzaParser::kAttributeCost + key.size() + value.size();
    }
    if (Depth == 1) {
        DoesTopFit = Cost <= MaxCost;
    }
    if (Tag.IsEmpty) {
        node->Children.clear();
        Names.Resize(outer);
        if (Cost > MaxCost) {
            Drop(Cost);
        }
        if (Depth == 1) {
            PushStanza(events);
        }
        return true;
    }
    Open.push_back({node, OpenNames.size(), outer, 0});
    OpenNames.append(Tag.Name.Text);
    ++Depth;
    if (Cost > MaxCost) {
        Drop(Cost);
    }
    return true;
}

/// Opens an element whose tag alone takes the element in the making past the bound: it is dropped at once, and
/// read as one inside a dropped element. A top-level one keeps its name and namespace.
[[gnu::noinline]] bool StanzaParser::State::OpenTooCostly(std::vector<Event>& events, size_t cost)
{
    if (Depth == 1) {
        if (!Spares.empty()) {
            Stanza = std::move(Spares.back());
            Spares.pop_back();
        }
        DoesTopFit = false;
    }
    Drop(cost);
    const bool isTop = Depth == 1;
    const bool isEmpty = Tag.IsEmpty;
    if (!OpenDroppedElement()) {
        return false;
    }
    if (isTop) {
        Stanza.Name = Scratch.Name;
        Stanza.Namespace = Scratch.Namespace;
        if (isEmpty) {
            PushStanza(events);
        }
    }
    return true;
}

/// Opens an element inside one that is dropped: it is checked as any other, into the scratch element. A tag with
/// more attributes than the bound could ever hold, and all inside its element, is read as XML but not resolved: its
/// attributes are not kept, compared or resolved, and what it declares is not declared, so that it takes no room for
/// them.
bool StanzaParser::State::OpenDroppedElement()
{
    Scratch.Text.clear();
    const size_t outer = Names.Size();
    const bool isUnresolved = UnresolvedDepth > 0 || Tag.IsOverRoom();
    if (isUnresolved) {
        NameUnresolved(Scratch);
    } else if (!Build(Scratch)) {
        return false;
    }
    if (Tag.IsEmpty) {
        Names.Resize(outer);
        return true;
    }
    if (isUnresolved && UnresolvedDepth == 0) {
        UnresolvedDepth = Depth;
    }
    Open.push_back({&Scratch, OpenNames.size(), outer, 0});
    OpenNames.append(Tag.Name.Text);
    ++Depth;
    return true;
}

/// The top-level element in the making costs more than the bound: what it holds goes at once, and the rest of it
/// is read into the scratch element. Its name and namespace stay, and its attributes if its tag was within the
/// bound.
void StanzaParser::State::Drop(size_t cost)
{
    IsDropping = true;
    DroppedCost = cost;
    for (Unclosed& open : Open) {
        open.Node = &Scratch;
        open.Children = 0;
    }
    std::vector<Element>().swap(Stanza.Children);
    std::string().swap(Stanza.Text);
    if (!DoesTopFit) {
        std::vector<std::pair<std::string, std::string>>().swap(Stanza.Attributes);
    }
}

/// Ends the innermost open element.
bool StanzaParser::State::CloseOpen(std::vector<Event>& events)
{
    const Unclosed open = Open.back();
    std::vector<Element>& children = open.Node->Children;
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(open.Children), children.end());
    Names.Resize(open.OuterScope);
    OpenNames.resize(open.NameStart);
    Open.pop_back();
    if (IsDropping) {
        open.Node->Text.clear();
    } else {
        Cost += open.Node->Text.size();
        if (Cost > MaxCost) {
            Drop(Cost);
        }
    }
    if (--Depth == UnresolvedDepth) {
        UnresolvedDepth = 0;
    }
    if (Depth == 1) {
        PushStanza(events);
    }
    return true;
}

/// Hands the stanza whole to the events, or what is left of one dropped.
void StanzaParser::State::PushStanza(std::vector<Event>& events)
{
    if (!IsDropping) {
        events.emplace_back(Event::Kind::Element, std::move(Stanza), Cost);
        if (Cost > kMaxSpareBytes) {
            GiveBackRoom();
        }
        return;
    }
    events.emplace_back(Event::Kind::Dropped, std::move(Stanza), DroppedCost);
    IsDropping = false;
    GiveBackRoom();
}

/// Gives back the room of the parts that a large element took, beyond what the next ones need.
[[gnu::noinline]] void StanzaParser::State::GiveBackRoom()
{
    Scratch = Element();
    Tag.GiveBackRoom(kKeptParts);
    Names.GiveBackRoom(kKeptParts);
    if (Keys.capacity() > kKeptParts) {
        std::vector<std::string_view>().swap(Keys);
    }
}

size_t StanzaParser::CostOf(const Element& element)
{
    size_t cost = kElementCost + element.Name.size() + element.Namespace.size() + element.Text.size();
    if (!element.Children.empty()) {
        cost += kChildrenCost;
    }
    for (const auto& [key, value] : element.Attributes) {
        cost += kAttributeCost + key.size() + value.size();
    }
    for (const Element& child : element.Children) {
        cost += CostOf(child);
    }
    return cost;
}

void StanzaParser::Recycle(Element&& element)
{
    // Only a small element is kept: the room of a large one would stay taken for as long as the stream lasts.
    size_t room = State::kMaxSpareBytes;
    if (m_State->Spares.size() < State::kMaxSpares && FitsRoom(element, room)) {
        m_State->Spares.push_back(std::move(element));
    }
}

} // namespace ZUB::Xmpp
