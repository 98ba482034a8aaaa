#include "sdk/chat/xmpp/StanzaParser.h"

#include <gtest/gtest.h>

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
