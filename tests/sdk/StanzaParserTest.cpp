#include "sdk/chat/xmpp/StanzaParser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define Q7_HEAP_HOOKS 1
#endif
#endif

namespace {

using namespace ZUB::Xmpp;
using Kind = StanzaParser::Event::Kind;

constexpr std::string_view kStream = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                                     "xmlns:stream='http://etherx.jabber.org/streams' from='chat.q7.test' id='s1'>";

TEST(StanzaParserTest, ElementsComeWholeHoweverTheBytesAreCut)
{
    const std::string text = std::string(kStream) +
                             "<message to='a@b' xml:lang='en' note=\"1 > 0 'q'\"><body>one &amp; two</body>"
                             "<x xmlns='urn:q7'><y>deep</y></x><lines>one\r\ntwo\rthree\n</lines></message> <iq id='7' "
                             "type='result'><!-- <no/> -->"
                             "<q><![CDATA[<raw> &]]> &#x1F600;</q></iq></stream:stream>";
    for (const size_t piece : {size_t{1}, size_t{7}, text.size()}) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        for (size_t at = 0; at < text.size(); at += piece) {
            ASSERT_TRUE(parser.Feed(std::string_view(text).substr(at, piece), events)) << parser.Error();
        }
        ASSERT_EQ(events.size(), 4U) << piece;
        EXPECT_EQ(events[0].Type, Kind::StreamStart);
        EXPECT_EQ(events[0].Top.Attribute("id"), "s1");
        const Element& message = events[1].Top;
        EXPECT_TRUE(message.Is("message", "jabber:client"));
        EXPECT_EQ(message.Attribute("xml:lang"), "en");
        EXPECT_EQ(message.ChildText("body"), "one & two");
        ASSERT_NE(message.Child("x", "urn:q7"), nullptr);
        EXPECT_EQ(message.Child("x", "urn:q7")->ChildText("y"), "deep");
        EXPECT_EQ(message.Attribute("note"), "1 > 0 'q'");
        // A line end is one line feed, also when the bytes are cut between its two.
        EXPECT_EQ(message.ChildText("lines"), "one\ntwo\nthree\n");
        EXPECT_EQ(message.Attribute("xml:lang"), "en");
        EXPECT_EQ(events[2].Top.Attribute("id"), "7");
        EXPECT_EQ(events[2].Top.ChildText("q"), "<raw> & \U0001F600");
        EXPECT_EQ(events[2].Top.Children.size(), 1U);
        EXPECT_EQ(events[3].Type, Kind::StreamEnd);
    }
}

TEST(StanzaParserTest, WhatIsWrittenReadsBackTheSame)
{
    Element message("message", "jabber:client");
    message.SetAttribute("to", "gateway2|1|2@chat.q7.test").SetAttribute("note", "<\"quoted\" & 'single'>");
    message.SetAttribute("blanks", "a\tb\nc\rd");
    // Plain words first, then what needs entities, and bytes beyond ASCII that need none.
    message.SetAttribute("late", "sixteen plain by & then <\"> and \xC3\xA9t\xC3\xA9");
    message.AddText("body", "line one\nline\ttwo <b>&amp;</b>");
    // A control character has no place in XML, so it is left out; a carriage return survives as itself.
    message.AddText("note", "back\r\x01space");
    message.Add("result", "urn:xmpp:mam:2").AddText("inner", "x");

    StanzaParser parser;
    std::vector<StanzaParser::Event> events;
    ASSERT_TRUE(parser.Feed(std::string(kStream) + message.ToXml(), events)) << parser.Error();
    ASSERT_EQ(events.size(), 2U);
    const Element& read = events[1].Top;
    EXPECT_EQ(read.Attribute("note"), "<\"quoted\" & 'single'>");
    EXPECT_EQ(read.Attribute("blanks"), "a\tb\nc\rd");
    EXPECT_EQ(read.Attribute("late"), "sixteen plain by & then <\"> and \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(read.ChildText("body"), "line one\nline\ttwo <b>&amp;</b>");
    EXPECT_EQ(read.ChildText("note"), "back\rspace");
    EXPECT_EQ(read.Child("result", "urn:xmpp:mam:2")->ChildText("inner"), "x");
    message.Child("note")->Text = "back\rspace";
    EXPECT_EQ(read.ToXml(), message.ToXml());

    // Written straight, without the tree, it is the same text.
    std::string straight = "<message";
    for (const auto& [name, value] : message.Attributes) {
        AppendAttribute(straight, name, value);
    }
    straight += '>';
    AppendTextChild(straight, "body", message.ChildText("body"));
    AppendTextChild(straight, "note", message.ChildText("note"));
    AppendTextChild(straight, "empty", "");
    straight += "</message>";
    message.Children.pop_back();
    message.Add("empty");
    EXPECT_EQ(straight, message.ToXml());
}

TEST(StanzaParserTest, ElementsReadOverOnesGivenBackAreTheSame)
{
    // Each stanza is read over the parts of those before it, which differ in their attributes, children and text.
    const std::string text =
        std::string(kStream) +
        "<message to='a@b' from='c@d/r' id='1' type='chat'><body>first &quot;one&quot;</body>"
        "<x xmlns='urn:q7'><y a='1'>deep</y><z/><w>more</w></x><thread>t</thread></message>"
        "<message to='e@f'><body>second</body></message>"
        "<presence/>"
        "<iq id='2' type='result' xml:lang='en'><q xmlns='urn:q7:q' n='&amp;&#9;'>x<![CDATA[<y>]]></q></iq>"
        "<message xmlns:p='urn:p' p:a='1' b='2'><p:x><y/></p:x><body/></message>"
        "<message to='a@b' from='c@d/r' id='3' type='chat'><body>third</body><x xmlns='urn:q7'><y>d</y></x></message>"
        // Names and values of every length class that is copied its own way, each read over one of another.
        "<message message_publish_time='a-value-of-forty-bytes-written-out-whole'"
        " to='a-value-of-forty-bytes-written-out-whole' from='a-value-of-forty-bytes-written-out-whole'"
        " id='a-value-of-forty-bytes-written-out-whole' type='a-value-of-forty-bytes-written-out-whole'>"
        "<body>4</body></message>"
        "<message id='12345678901234567890' to='abcdefghijkl' from='abcde' type='ab' message_publish_time=''>"
        "<body>5</body></message>"
        "</stream:stream>";
    std::vector<StanzaParser::Event> expected;
    StanzaParser fresh;
    ASSERT_TRUE(fresh.Feed(text, expected)) << fresh.Error();
    ASSERT_EQ(expected.size(), 10U);
    for (const size_t piece : {size_t{1}, size_t{60}, text.size()}) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> read;
        for (size_t at = 0; at < text.size(); at += piece) {
            std::vector<StanzaParser::Event> events;
            ASSERT_TRUE(parser.Feed(std::string_view(text).substr(at, piece), events)) << parser.Error();
            for (StanzaParser::Event& event : events) {
                read.push_back(event);
                if (event.Type == Kind::Element) {
                    parser.Recycle(std::move(event.Top));
                }
            }
        }
        ASSERT_EQ(read.size(), expected.size()) << piece;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].Type, expected[i].Type);
            EXPECT_EQ(read[i].Top.ToXml(), expected[i].Top.ToXml()) << piece;
            EXPECT_EQ(read[i].Top.Namespace, expected[i].Top.Namespace);
            EXPECT_EQ(read[i].Top.Attributes, expected[i].Top.Attributes);
        }
    }
    EXPECT_EQ(expected[4].Top.Child("q", "urn:q7:q")->Attribute("n"), "&\t");
    EXPECT_EQ(expected[5].Top.Attribute("a"), "1");
    EXPECT_TRUE(expected[3].Top.Children.empty());
    EXPECT_EQ(expected[8].Top.Attribute("id"), "12345678901234567890");
}

/// Reads the stanzas whole, and then cut in two at every byte, after a stanza of another shape that was given back, so
/// that they are read over its parts: both ways give the same elements, or fail alike.
void ExpectTheSameCutAnywhere(const std::string& stanzas)
{
    StanzaParser whole;
    std::vector<StanzaParser::Event> expected;
    const bool isWhole = whole.Feed(std::string(kStream) + stanzas, expected);
    for (size_t cut = 0; cut < stanzas.size(); ++cut) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        ASSERT_TRUE(parser.Feed(std::string(kStream) +
                                    "<message id='x' type='groupchat'><body>before</body><x xmlns='urn:q7'/></message>",
                                events));
        parser.Recycle(std::move(events.back().Top));
        events.clear();
        const std::string_view text = stanzas;
        const bool isRead = parser.Feed(text.substr(0, cut), events) && parser.Feed(text.substr(cut), events);
        ASSERT_EQ(isRead, isWhole) << stanzas.substr(0, 60) << " cut at " << cut << ": " << parser.Error();
        ASSERT_EQ(events.size() + 1, expected.size()) << stanzas.substr(0, 60) << " cut at " << cut;
        for (size_t i = 0; i < events.size(); ++i) {
            const Element& read = events[i].Top;
            const Element& wanted = expected[i + 1].Top;
            ASSERT_EQ(read.ToXml(), wanted.ToXml()) << cut;
            ASSERT_EQ(read.Namespace, wanted.Namespace) << cut;
            ASSERT_EQ(read.Attributes, wanted.Attributes) << cut;
        }
    }
}

TEST(StanzaParserTest, StanzasCutAtEveryByteReadAsWhole)
{
    // As the server writes a message: long addresses and ids, names longer than sixteen bytes, its own namespace,
    // and a body whose quotes are references, with every other reference and a character beyond ASCII beside them.
    ExpectTheSameCutAnywhere(
        "<message bundle_id='org.example.q7' from='gateway2|q7|7@chat.q7.test/q7' "
        "dbid='d40c0887-8058-4582-ade4-35645e788b1b' to='gateway2|q7|8@chat.q7.test' type='chat' id='bbe679fa6' "
        "xml:lang='en' message_publish_time='1798683523039'><body>{&quot;payloadTypeInString&quot;:&quot;text&quot;,"
        "&quot;meta&quot;:&quot;&quot;,&quot;a&amp;b&quot;:&quot;&lt;&gt;&apos;&#x1F600;&#233;\xC3\xA9&quot;}</body>"
        "<refer_message/><refer_character_id/><stanza-id xmlns='urn:xmpp:sid:0' by='gateway2|q7|8@chat.q7.test' "
        "id='xSM8Y2Kouk17x-uF-7oVwxr5'/></message>"
        "<presence from='a@b/c'/><iq type=\"result\" id=\"a'b\"><q xmlns='urn:q'>x</q></iq>");
    // A reference, a quote or a byte that needs a check at every place of a value and of a text, and those that
    // break the stream: a '<' in a value, a control character.
    for (size_t at = 0; at <= 34; at += 3) {
        const std::string plain(at, 'v');
        for (const std::string_view mark : {"&amp;", "&quot;", "'", "\xC3\xA9", "\r\n", "\t"}) {
            const std::string text = plain + std::string(mark) + plain;
            ExpectTheSameCutAnywhere("<message a=\"" + text + "\" b='" + plain + "'><body>" + text +
                                     "</body></message>");
        }
        ExpectTheSameCutAnywhere("<message a='" + plain + "<" + plain + "'/>");
        ExpectTheSameCutAnywhere("<message a='" + plain + "\x01" + plain + "'/>");
        ExpectTheSameCutAnywhere("<message><body>" + plain + "\x01" + plain + "</body></message>");
        ExpectTheSameCutAnywhere("<message><body>" + plain + "&bad;" + plain + "</body></message>");
    }
}

TEST(StanzaParserTest, ALongTextIsDecodedWhereverItsMarksStand)
{
    // Texts of a few hundred bytes, as a payload's JSON is, with a mark at every place among plain bytes and beside
    // dense quotes: each is read as a tree parser would decode it, however far into the text the mark stands.
    const std::pair<std::string_view, std::string_view> marks[] = {
        {"&quot;", "\""},
        {"&amp;", "&"},
        {"\n", "\n"},
        {"\t", "\t"},
        {"\r\n", "\n"},
        {"\r", "\n"},
        {"&#x1F600;", "\U0001F600"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"&quot;&quot;", "\"\""},
    };
    StanzaParser parser;
    std::vector<StanzaParser::Event> events;
    ASSERT_TRUE(parser.Feed(kStream, events));
    for (const auto& [written, meant] : marks) {
        for (size_t at = 0; at < 150; ++at) {
            std::string text = "{&quot;a&quot;:&quot;" + std::string(at, 'p');
            std::string expected = "{\"a\":\"" + std::string(at, 'p');
            text.append(written).append(150 - at, 'q').append("&quot;,&quot;b&quot;:&quot;&quot;}");
            expected.append(meant).append(150 - at, 'q').append("\",\"b\":\"\"}");
            events.clear();
            ASSERT_TRUE(parser.Feed("<message><body>" + text + "</body></message>", events)) << parser.Error();
            ASSERT_EQ(events.size(), 1U);
            ASSERT_EQ(events[0].Top.ChildText("body"), expected) << written << " at " << at;
            parser.Recycle(std::move(events[0].Top));
        }
    }
    // A reference that only a document type defines, a character that XML does not allow, and bytes that are no
    // UTF-8 end the stream, however far in.
    for (const std::string_view bad : {"&nbsp;", "\x01", "\xC3\x28"}) {
        for (const size_t at : {size_t{0}, size_t{63}, size_t{64}, size_t{100}}) {
            StanzaParser broken;
            EXPECT_FALSE(broken.Feed(std::string(kStream) + "<message><body>" + std::string(at, 'p') +
                                         std::string(bad) + std::string(200, 'q') + "</body></message>",
                                     events))
                << bad << " at " << at;
        }
    }
}

TEST(StanzaParserTest, NamesOfEveryLengthAreReadAsWritten)
{
    // Each name is read over one of the same length that differs from it in one byte, at every place: a comparison
    // that looked at the wrong bytes would keep the name before.
    StanzaParser parser;
    std::vector<StanzaParser::Event> events;
    ASSERT_TRUE(parser.Feed(kStream, events));
    for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            std::string other(length, 'n');
            other[at] = 'd';
            for (const std::string& name : {std::string(length, 'n'), other}) {
                events.clear();
                ASSERT_TRUE(parser.Feed("<" + name + " " + name + "='1'/>", events)) << parser.Error();
                ASSERT_EQ(events.size(), 1U);
                EXPECT_EQ(events[0].Top.Name, name);
                ASSERT_EQ(events[0].Top.Attributes.size(), 1U);
                EXPECT_EQ(events[0].Top.Attributes[0].first, name);
                parser.Recycle(std::move(events[0].Top));
            }
        }
    }
}

TEST(StanzaParserTest, APrefixIsFoundWhereverItsColonStands)
{
    // Colons in the first sixteen bytes of a name, beyond them, and far out in a long name.
    const std::string longPrefix(40'000, 'p');
    const std::pair<std::string, std::string_view> wellFormed[] = {
        {"<a:m xmlns:a='urn:a' a:k='1'/>", "urn:a"},
        {"<abcdefghijklmno:m xmlns:abcdefghijklmno='urn:a' abcdefghijklmno:k='1'/>", "urn:a"},
        {"<abcdefghijklmnop:m xmlns:abcdefghijklmnop='urn:a' abcdefghijklmnop:k='1'/>", "urn:a"},
        {"<abcdefghijklmnopq:m xmlns:abcdefghijklmnopq='urn:a' abcdefghijklmnopq:k='1'/>", "urn:a"},
        {"<m xmlns:" + longPrefix + "='urn:a' " + longPrefix + ":k='1'/>", "jabber:client"},
    };
    for (const auto& [stanza, ns] : wellFormed) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        ASSERT_TRUE(parser.Feed(std::string(kStream) + stanza, events)) << parser.Error();
        ASSERT_EQ(events.size(), 2U);
        const Element& read = events[1].Top;
        EXPECT_EQ(read.Name, "m");
        EXPECT_EQ(read.Namespace, ns);
        EXPECT_EQ(read.Attribute("k"), "1");
    }
    for (const size_t first : {size_t{3}, size_t{15}, size_t{16}, size_t{17}, size_t{33}}) {
        for (const size_t second : {first + 1, first + 14, first + 16, first + 30}) {
            std::string name(second + 2, 'n');
            name[first] = ':';
            name[second] = ':';
            const std::string prefix = name.substr(0, first);
            // One colon and a declared prefix is a name in its namespace.
            ExpectTheSameCutAnywhere("<" + name.substr(0, second) + " xmlns:" + prefix + "='urn:a' " +
                                     name.substr(0, second) + "='1'/>");
            // Two colons, a colon that leaves the local name empty, or a prefix that nothing declares, are refused.
            for (const std::string& stanza :
                 {"<" + name + " xmlns:" + prefix + "='urn:a'/>", "<m xmlns:" + prefix + "='urn:a' " + name + "='1'/>",
                  "<m xmlns:" + prefix + "='urn:a' " + name.substr(0, first + 1) + "='1'/>",
                  "<" + name.substr(0, second) + "/>"}) {
                ExpectTheSameCutAnywhere(stanza);
                StanzaParser parser;
                std::vector<StanzaParser::Event> events;
                EXPECT_FALSE(parser.Feed(std::string(kStream) + stanza, events)) << stanza;
            }
        }
    }
    StanzaParser parser;
    std::vector<StanzaParser::Event> events;
    EXPECT_FALSE(parser.Feed(std::string(kStream) + "<m " + longPrefix + ":k='1'/>", events));
    EXPECT_EQ(parser.Error(), "unbound prefix");
}

TEST(StanzaParserTest, AStreamThatBreaksTheRulesEnds)
{
    const std::string deep = std::string(kStream) + [] {
        std::string nested;
        for (int i = 0; i <= StanzaParser::kMaxDepth; ++i) {
            nested += "<a>";
        }
        return nested;
    }();
    const std::string large =
        std::string(kStream) + "<message><body>" + std::string(StanzaParser::kMaxElementBytes + 1, 'x');
    for (const std::string& text :
         {std::string("<!DOCTYPE x [<!ENTITY a 'b'>]><x/>"), deep, large, std::string(kStream) + "<message></iq>",
          // References that only a document type could define, or to no character; bytes that are no UTF-8 or no
          // character; a prefix that nothing declared.
          std::string(kStream) + "<message>&a;</message>", std::string(kStream) + "<message>&#0;</message>",
          std::string(kStream) + "<message a='&#xD800;'/>", std::string(kStream) + "<message>\xff</message>",
          std::string(kStream) + "<message>\x01</message>", std::string(kStream) + "<p:message/>",
          // The same between two stanzas, where the stream's own text stands.
          std::string(kStream) + "<iq/>\xff<iq/>", std::string(kStream) + " \xc3(<iq/>",
          std::string(kStream) + "<iq/>\x01", std::string(kStream) + "\xed\xa0\x80",
          // A declaration of the empty prefix, also in a tag that holds nothing else.
          std::string(kStream) + "<iq xmlns:='a'/>", std::string(kStream) + "<iq xmlns:='a' id='1'/>"}) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        EXPECT_FALSE(parser.Feed(text, events)) << text.substr(0, 80);
        EXPECT_FALSE(parser.Error().empty());
        EXPECT_FALSE(parser.Feed("<more/>", events));
        parser.Reset();
        EXPECT_TRUE(parser.Feed(kStream, events));
    }
}

} // namespace

namespace {

/// The events as text, each one's elements with their namespaces and attributes, to compare two readings.
std::string Described(const std::vector<StanzaParser::Event>& events)
{
    std::string described;
    for (const StanzaParser::Event& event : events) {
        described +=
            std::to_string(static_cast<int>(event.Type)) + " " + event.Top.ToXml("") + " {" + event.Top.Namespace + "}";
        for (const Element& child : event.Top.Children) {
            described += " {" + child.Namespace + "}";
        }
        for (const auto& [key, value] : event.Top.Attributes) {
            described += " [" + key + "=" + value + "]";
        }
        described += "\n";
    }
    return described;
}

/// Reads the text in the pieces that the cuts make, giving each element back once it is described, as the connection
/// does; false with the parser's error when it breaks.
std::string ReadCut(std::string_view text, std::initializer_list<size_t> cuts, std::string& error)
{
    StanzaParser parser;
    std::string described;
    size_t from = 0;
    std::vector<size_t> ends(cuts);
    ends.push_back(text.size());
    for (const size_t end : ends) {
        std::vector<StanzaParser::Event> events;
        if (!parser.Feed(text.substr(from, end - from), events)) {
            error = parser.Error();
        }
        described += Described(events);
        for (StanzaParser::Event& event : events) {
            parser.Recycle(std::move(event.Top));
        }
        if (!error.empty()) {
            break;
        }
        from = end;
    }
    return described;
}

// A hostile or unlucky line cuts the stream anywhere: between any two bytes of a tag, a name, a value, a reference, a
// character of several bytes, a comment or a section, and at any place in a run that is scanned many bytes at a time.
// Read in two or three pieces cut at every byte, each stream gives the elements of its whole reading, and every one
// that breaks the rules breaks at the same stanza; the whole readings are pinned as well.
TEST(StanzaParserTest, EveryCutGivesWhatTheWholeGives)
{
    const std::string name15(15, 'n');
    const std::string name16(16, 'n');
    const std::string name17(17, 'n');
    const std::string value = std::string(40, 'v') + "&amp;" + std::string(11, 'w') + "&quot;";
    std::string jsonBody;
    std::string jsonText;
    for (int i = 0; i < 24; ++i) {
        const std::string key = "key" + std::to_string(i) + std::string(static_cast<size_t>(i % 7), 'k');
        jsonBody += "&quot;" + key + "&quot;:&quot;" + std::string(static_cast<size_t>(i % 11), 'v');
        jsonText += "\"" + key + "\":\"" + std::string(static_cast<size_t>(i % 11), 'v');
        const char* const extras[] = {"&amp;", "\r\n", "\t", "\xC3\xA9", "&#x1F30A;", "&lt;", "\n"};
        const char* const decoded[] = {"&amp;", "\n", "\t", "\xC3\xA9", "\xF0\x9F\x8C\x8A", "&lt;", "\n"};
        if (i % 3 == 0) {
            jsonBody += extras[i % 7];
            jsonText += decoded[i % 7];
        }
        jsonBody += "&quot;,";
        jsonText += "\",";
    }
    const struct
    {
        std::string Stanzas;
        /// Texts that the whole reading holds.
        std::vector<std::string> Holds;
        bool IsBroken = false;
    } streams[] = {
        {"<message to='a@b' id=\"q'1\" note='\"&apos;&quot;&lt;&gt;&amp;'><body>&lt;b&gt; &amp;amp; &#x1F600;&#128512;"
         " \"quotes\" 'single' &gt; a > b</body></message>",
         {"note=\"'\"<>&]", "&lt;b&gt; &amp;amp; \U0001F600\U0001F600 \"quotes\" 'single' &gt; a &gt; b"}},
        {"<message><body>&amp;</body><b>&quot;</b><c>x&quot;</c><d>&quot;&quot;&quot;&quot;&quot;&quot;&quot;</d>"
         "</message><presence/>   <iq type='get' id='p'/>",
         {"<body>&amp;</body><b>\"</b><c>x\"</c><d>\"\"\"\"\"\"\"</d>", "<presence xmlns=\"jabber:client\"/>",
          "[id=p]"}},
        {"<message from='" + value + "' type=\"" + value + "\"><body>" + std::string(33, 'x') + "&quot;" +
             std::string(9, 'y') + "&lt;&#9;&#xA;\t" + std::string(16, 'z') + "</body></message>",
         {"from=" + std::string(40, 'v') + "&" + std::string(11, 'w') + "\"]",
          std::string(33, 'x') + "\"" + std::string(9, 'y') + "&lt;\t\n\t" + std::string(16, 'z')}},
        {"<" + name15 + " " + name16 + "='1' " + name17 + "='2'><" + name16 + ">t</" + name16 + "><" + name17 + "/></" +
             name15 + "><" + name17 + " a=''/>",
         {"[" + name16 + "=1] [" + name17 + "=2]", "<" + name16 + ">t</" + name16 + ">",
          name17 + " xmlns=\"jabber:client\" a=\"\"/>"}},
        {"<message><body>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8A</body><x a='\xC3\xA9\xF0\x9F\x8C\x8A'/></message>",
         {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8A", "a=\"\xC3\xA9\xF0\x9F\x8C\x8A\""}},
        {"<message><body>one\r\ntwo\rthree</body><x a='1\r\n2\t3'/><!-- a <comment> & -->"
         "<y><![CDATA[<raw> & ]] ]>]]>&#x3C;</y></message>",
         {"one\ntwo\nthree", "a=\"1 2 3\"", "<y>&lt;raw&gt; &amp; ]] ]&gt;&lt;</y>"}},
        {"<message xmlns='urn:a' xmlns:p='urn:p'><p:y p:z='1' xml:lang='en'/><w xmlns=''/></message >"
         "<iq xmlns:q='urn:q' type='result' id='2'><q:r/></iq  >",
         {"z=\"1\" xml:lang=\"en\"", "{urn:a} {urn:p} {}", "{jabber:client} {urn:q}"}},
        // A long text as a payload's JSON, with quotes as references every few bytes, other references, line ends,
        // tabs and characters of several bytes among them: read many bytes at a time, and cut anywhere.
        {"<message><body>" + jsonBody + "</body></message>", {jsonText}},
        // Broken streams break at the stanza that breaks, however they are cut; what came before is whole.
        {"<message><body>fine</body></message><message><body>&bogus;</body></message>", {"fine"}, true},
        {"<message><body>fine</body></message><message a='<'/>", {"fine"}, true},
        {"<message><body>fine</body></message><message><body>\xC3\x28</body></message>", {"fine"}, true},
        {"<message><body>fine</body></message><message a='1' a='2'/>", {"fine"}, true},
        // Between stanzas characters of several bytes may be cut anywhere too, and bytes that are no UTF-8 break.
        {"<iq id='1'/> \xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x8A <iq id='2'/>", {"[id=1]", "[id=2]"}},
        {"<message><body>fine</body></message>\xF0\x9F\x8C<iq/>", {"fine"}, true},
    };
    for (const auto& stream : streams) {
        const std::string text = std::string(kStream) + stream.Stanzas;
        std::string wholeError;
        const std::string whole = ReadCut(text, {}, wholeError);
        EXPECT_EQ(wholeError.empty(), !stream.IsBroken) << stream.Stanzas << ": " << wholeError;
        for (const std::string& held : stream.Holds) {
            EXPECT_NE(whole.find(held), std::string::npos) << held << " in\n" << whole;
        }
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            std::string error;
            ASSERT_EQ(ReadCut(text, {cut}, error), whole) << stream.Stanzas << " cut at " << cut;
            ASSERT_EQ(error.empty(), wholeError.empty()) << stream.Stanzas << " cut at " << cut << ": " << error;
            for (const size_t next : {size_t{1}, size_t{2}, size_t{5}}) {
                const size_t second = std::min(cut + next, text.size());
                std::string thirdError;
                ASSERT_EQ(ReadCut(text, {cut, second}, thirdError), whole)
                    << stream.Stanzas << " cut at " << cut << ", " << second;
                ASSERT_EQ(thirdError.empty(), wholeError.empty())
                    << stream.Stanzas << " cut at " << cut << ", " << second;
            }
        }
    }
}

} // namespace

namespace {

// A tag may hold thousands of attributes, within the element's limit, from any peer that the server relays: all of
// them are read, and one that stands twice is found wherever it stands, as when a tag holds a few; with plain names,
// and with prefixed ones, whose key is the local name.
TEST(StanzaParserTest, ATagOfManyAttributesIsReadWholeAndOneThatStandsTwiceIsFound)
{
    const auto tag = [](size_t count, const std::string& prefix, std::optional<size_t> twice) {
        std::string text = std::string(kStream) + "<message xmlns:p='urn:p' xmlns:q='urn:q'><x";
        for (size_t i = 0; i < count; ++i) {
            text += " " + prefix + "a" + std::to_string(i) + "='" + std::to_string(i) + "'";
        }
        if (twice) {
            text += " " + prefix + "a" + std::to_string(*twice) + "='again'";
        }
        return text + "/></message>";
    };
    const struct
    {
        size_t Count;
        std::string Prefix;
        std::optional<size_t> Twice;
    } cases[] = {
        {16, "", std::nullopt},     {16, "", 3},   {17, "", std::nullopt}, {17, "", 16},
        {5000, "", std::nullopt},   {5000, "", 0}, {5000, "", 4999},       {5000, "p:", 2500},
        {5000, "p:", std::nullopt},
    };
    for (const auto& read : cases) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        const bool isRead = parser.Feed(tag(read.Count, read.Prefix, read.Twice), events);
        const std::string name = std::to_string(read.Count) + " " + read.Prefix;
        if (read.Twice) {
            EXPECT_FALSE(isRead) << name;
            EXPECT_EQ(parser.Error(), "an attribute stands twice") << name;
            continue;
        }
        ASSERT_TRUE(isRead) << name << ": " << parser.Error();
        ASSERT_EQ(events.size(), 2U);
        const Element& x = events[1].Top.Children.at(0);
        ASSERT_EQ(x.Attributes.size(), read.Count) << name;
        EXPECT_EQ(x.Attribute("a0"), "0") << name;
        EXPECT_EQ(x.Attribute("a" + std::to_string(read.Count - 1)), std::to_string(read.Count - 1)) << name;
    }
    // Two prefixes of one local name make one key twice.
    StanzaParser parser;
    std::vector<StanzaParser::Event> events;
    std::string text = tag(40, "p:", std::nullopt);
    text.insert(text.find("/></message>"), " q:a7='other'");
    EXPECT_FALSE(parser.Feed(text, events));
    EXPECT_EQ(parser.Error(), "an attribute stands twice");
}

} // namespace

namespace {

/// Shapes of content that cost more memory than their bytes, each as `Count` pieces inside a message: the reader's
/// count of what a stanza of them costs, and whether one just under the size limit on the wire stays within the
/// bound of its cost.
struct CostlyShape
{
    const char* Name;
    std::string Before;
    std::function<std::string(size_t)> Piece;
    std::string After;
    /// Whether it costs more than its bytes.
    bool IsCostly = true;
};

std::vector<CostlyShape> CostlyShapes()
{
    const auto repeat = [](std::string_view text, size_t count) {
        std::string all;
        for (size_t i = 0; i < count; ++i) {
            all += text;
        }
        return all;
    };
    return {
        {"empty elements", "", [](size_t) { return "<a/>"; }, ""},
        {"attributes of one tag", "<x", [](size_t i) { return " a" + std::to_string(i) + "=''"; }, "/>"},
        {"attributes of many tags", "", [](size_t) { return "<x a='' b='' c=''/>"; }, ""},
        {"deep nesting", "", [&](size_t) { return repeat("<a>", 60) + repeat("</a>", 60); }, ""},
        {"a namespace each", "", [](size_t i) { return "<a xmlns='urn:q7:" + std::to_string(i) + "'/>"; }, ""},
        {"a long namespace inherited", "<x xmlns='urn:q7:" + std::string(1000, 'n') + "'>",
         [](size_t) { return "<a/>"; }, "</x>"},
        {"prefixes declared", "", [](size_t) { return "<a xmlns:p='urn:q7:p' xmlns:q='urn:q7:q'/>"; }, ""},
        {"tiny text in elements", "", [](size_t) { return "<b>x</b>"; }, ""},
        // Text cut by comments joins into one: it costs its bytes, however many pieces it came in.
        {"tiny text between comments", "", [](size_t) { return "x<!---->"; }, "", false},
    };
}

/// A message of that many pieces of the shape.
std::string MessageOf(const CostlyShape& shape, size_t count)
{
    std::string text = "<message id='m' from='chat.q7.test'><body>b</body>" + shape.Before;
    for (size_t i = 0; i < count; ++i) {
        text += shape.Piece(i);
    }
    return text + shape.After + "</message>";
}

/// The events of the text fed in pieces of 16 KiB.
std::vector<StanzaParser::Event> ReadInPieces(StanzaParser& parser, std::string_view text)
{
    std::vector<StanzaParser::Event> events;
    for (size_t at = 0; at < text.size(); at += 16384) {
        EXPECT_TRUE(parser.Feed(text.substr(at, 16384), events)) << parser.Error();
    }
    return events;
}

// Each stanza is counted as it is read at what it costs in memory, elements and attributes as well as text. One of
// any shape that stays under the size limit on the wire, but would cost more than twice the limit, is dropped as it
// is read: its name and attributes are told, nothing more is kept of it, and the stream goes on. A small one of the
// same shape is kept, at the cost that its parts and declarations come to.
TEST(StanzaParserTest, AStanzaThatWouldCostMoreThanTheBoundIsDroppedWhateverItsShape)
{
    for (const CostlyShape& shape : CostlyShapes()) {
        SCOPED_TRACE(shape.Name);
        // As many pieces as stay just under the size limit.
        const size_t pieceBytes = shape.Piece(99999).size();
        const size_t count = (StanzaParser::kMaxElementBytes - MessageOf(shape, 0).size() - 16) / pieceBytes;
        const std::string large = MessageOf(shape, count);
        ASSERT_LT(large.size(), StanzaParser::kMaxElementBytes);
        StanzaParser parser;
        const std::vector<StanzaParser::Event> events =
            ReadInPieces(parser, std::string(kStream) + large + "<message id='after'><body>a</body></message>");
        ASSERT_EQ(events.size(), 3U);
        EXPECT_EQ(events[2].Type, Kind::Element);
        EXPECT_EQ(events[2].Top.Attribute("id"), "after");
        if (!shape.IsCostly) {
            EXPECT_EQ(events[1].Type, Kind::Element);
            EXPECT_LT(events[1].Cost, 2 * large.size());
            continue;
        }
        EXPECT_EQ(events[1].Type, Kind::Dropped);
        EXPECT_GT(events[1].Cost, StanzaParser::kMaxCost);
        EXPECT_EQ(events[1].Top.Name, "message");
        EXPECT_EQ(events[1].Top.Attribute("id"), "m");
        EXPECT_TRUE(events[1].Top.Children.empty());
        EXPECT_TRUE(events[1].Top.Text.empty());

        // A small one: kept, at a cost that is more than its bytes.
        const std::string small = MessageOf(shape, 40);
        StanzaParser again;
        const std::vector<StanzaParser::Event> read = ReadInPieces(again, std::string(kStream) + small);
        ASSERT_EQ(read.size(), 2U);
        ASSERT_EQ(read[1].Type, Kind::Element);
        EXPECT_GE(read[1].Cost, StanzaParser::CostOf(read[1].Top));
        EXPECT_GT(read[1].Cost, 4 * small.size());
    }
}

// The bound counts the element's whole content: children, attributes, declarations and text, wherever they stand. A
// stanza that is dropped for its own tag keeps not even its attributes.
TEST(StanzaParserTest, TheCostOfAStanzaIsItsPartsAndDeclarationsAndTheBoundIsKeptExactly)
{
    const std::string stanza =
        "<iq type='result' id='q' xmlns:p='urn:p'><query xmlns='urn:q'><p:item n='1'>one</p:item>"
        "<item>two<![CDATA[ and ]]>three</item></query></iq>";
    StanzaParser parser;
    std::vector<StanzaParser::Event> events;
    ASSERT_TRUE(parser.Feed(std::string(kStream) + stanza, events));
    ASSERT_EQ(events.size(), 2U);
    const size_t declarations = 2 * StanzaParser::kAttributeCost + std::string("p"
                                                                               "urn:p"
                                                                               "urn:q")
                                                                       .size();
    const size_t cost = StanzaParser::CostOf(events[1].Top) + declarations;
    EXPECT_EQ(events[1].Cost, cost);

    // One byte less of bound, and it is dropped; the same bound, and it is kept, in any cut of its bytes.
    const std::string text = std::string(kStream) + stanza;
    for (const size_t bound : {cost - 1, cost}) {
        for (size_t piece = 1; piece <= text.size(); piece += 7) {
            StanzaParser bounded(bound);
            std::vector<StanzaParser::Event> read;
            for (size_t at = 0; at < text.size(); at += piece) {
                ASSERT_TRUE(bounded.Feed(std::string_view(text).substr(at, piece), read));
            }
            ASSERT_EQ(read.size(), 2U);
            EXPECT_EQ(read[1].Type, bound < cost ? Kind::Dropped : Kind::Element) << bound << " " << piece;
            EXPECT_EQ(read[1].Top.Attribute("id"), "q");
        }
    }
    StanzaParser tight(StanzaParser::kElementCost);
    ASSERT_TRUE(tight.Feed(std::string(kStream) + stanza, events));
    ASSERT_EQ(events.size(), 4U);
    EXPECT_EQ(events[3].Type, Kind::Dropped);
    EXPECT_TRUE(events[3].Top.Attributes.empty());
}

#if defined(Q7_HEAP_HOOKS)
/// The most bytes that the heap held at once while `read` ran, beyond what it held before; counted by the sanitizer's
/// hooks on every allocation of the process.
size_t PeakHeapGrowth(const std::function<void()>& read)
{
    static std::atomic<bool> isCounting = false;
    static std::atomic<int64_t> live = 0;
    static std::atomic<int64_t> peak = 0;
    static const bool isInstalled = [] {
        __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, size_t size) {
                if (isCounting) {
                    const int64_t now = live += static_cast<int64_t>(size);
                    for (int64_t high = peak; now > high && !peak.compare_exchange_weak(high, now);) {
                    }
                }
            },
            [](const volatile void* pointer) {
                if (isCounting) {
                    live -= static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
                }
            });
        return true;
    }();
    (void)isInstalled;
    live = 0;
    peak = 0;
    isCounting = true;
    read();
    isCounting = false;
    return static_cast<size_t>(peak.load());
}
#endif

// A tag with more attributes than a stanza's bound could ever hold is dropped with its stanza as it is read, and takes
// no room for them: they are checked as the bytes of a tag, but not kept, compared or resolved, and what it declares
// is not declared; what stands inside its element is read as XML but not resolved either. What the reader takes
// for it is bounded before the tag is read: the tag's bytes as they come, and the attributes that the bound could
// hold.
TEST(StanzaParserTest, ATagOfMoreAttributesThanTheBoundCouldHoldTakesNoRoomForThem)
{
    const auto name = [](size_t i) { return "a" + std::to_string(i); };
    const struct
    {
        const char* Name;
        size_t Count;
        std::function<std::string(size_t)> Attribute;
        /// What stands inside the tag's element.
        std::string Inside;
    } shapes[] = {
        {"attributes", 100000, [&](size_t i) { return " " + name(i) + "=''"; }, ""},
        {"declarations", 55000, [&](size_t i) { return " xmlns:" + name(i) + "='u'"; }, "<a7:y a7:z=''/>"},
        {"prefixed attributes", 80000, [&](size_t i) { return " p:" + name(i) + "=''"; }, ""},
        {"an attribute twice", 100000, [&](size_t i) { return " " + name(i % 99999) + "=''"; }, "<q:y/>"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.Name);
        std::string tag = "<message id='m' xmlns:p='u'><x";
        for (size_t i = 0; i < shape.Count; ++i) {
            tag += shape.Attribute(i);
        }
        tag += ">" + shape.Inside + "</x></message>";
        ASSERT_LT(tag.size(), StanzaParser::kMaxElementBytes);
        const std::string text = std::string(kStream) + tag + "<message id='after'/>";
        std::vector<StanzaParser::Event> events;
        const auto read = [&] {
            StanzaParser parser;
            events = ReadInPieces(parser, text);
        };
#if defined(Q7_HEAP_HOOKS)
        // The tag's bytes as they come, twice over while the buffer grows, and the attributes that the bound holds.
        EXPECT_LT(PeakHeapGrowth(read), 3 * StanzaParser::kMaxElementBytes + StanzaParser::kMaxCost);
#else
        read();
#endif
        ASSERT_EQ(events.size(), 3U);
        EXPECT_EQ(events[1].Type, Kind::Dropped);
        EXPECT_EQ(events[1].Top.Attribute("id"), "m");
        EXPECT_EQ(events[2].Top.Attribute("id"), "after");
    }
}

} // namespace
