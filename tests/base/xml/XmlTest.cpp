#include "base/text/Strings.h"
#include "base/xml/XmlElement.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(Xml, AnyTextSurvivesWritingAndReading)
{
    XmlElement root("root");
    // A reader turns a raw newline or tab in an attribute into a space, so these survive only when
    // written as character references.
    root.SetAttribute("z", "\"'<&>\n\t").SetAttribute("a", "水");
    root.AddChild(XmlElement("blank", " "));
    root.AddChild(XmlElement("mixed", "a<b\r\n")).AddChild(XmlElement("inner"));
    EXPECT_EQ(XmlElement::Parse(root.ToString()), root);
    EXPECT_EQ(XmlElement::Parse(root.ToDocument()), root);
}

// XML cannot carry most control characters, so they are dropped; what is written then reads back as written.
TEST(Xml, WritingWhatWasReadGivesTheSameDocument)
{
    XmlElement withChild("root", "\x16");
    withChild.AddChild(XmlElement("child"));
    XmlElement blanksBesideChild("root", "  ");
    blanksBesideChild.AddChild(XmlElement("child"));
    // The literal is split because "\x16b" would be read as one longer hexadecimal escape.
    for (const XmlElement& element : {withChild, XmlElement("alone", "\x01\x16"), blanksBesideChild,
                                      XmlElement("mixed", "a\x16"
                                                          "b")}) {
        const std::string document = element.ToDocument();
        EXPECT_EQ(XmlElement::Parse(document).ToDocument(), document) << element.ToString();
        const std::string line = element.ToString();
        EXPECT_EQ(XmlElement::Parse(line).ToString(), line);
    }
    // Once its control character is dropped, the text must read back empty, without picking up
    // layout white space around the child; blanks that were really there must stay.
    EXPECT_EQ(XmlElement::Parse(withChild.ToDocument()).Text, "");
    EXPECT_EQ(XmlElement::Parse(blanksBesideChild.ToDocument()).Text, "  ");
}

TEST(Xml, ReadsDocumentsWithoutExpandingEntities)
{
    // The entity is declared but its reference stays as the literal text "&e;", while the CDATA
    // section gives its plain content.
    const XmlElement root = XmlElement::Parse(
        R"(<!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/passwd">]><r><!-- c --><k>&e;<![CDATA[<]]></k><k n="1"/></r>)");
    EXPECT_EQ(root.ChildText("k"), "&e;<");
    EXPECT_EQ(root.ChildrenNamed("k").at(1)->Attribute("n"), "1");
    EXPECT_EQ(root.Attribute("none", "fallback"), "fallback");
}

TEST(Xml, RefusesMalformedAndBottomlessInput)
{
    // The last input is well formed and balanced, so its 5000 levels of nesting are the sole
    // reason to refuse it.
    for (const std::string& text : std::vector<std::string>{"", "text", "<a>", "<a></b>", "<a/><b/>",
                                                            Repeat("<a>", 5000) + Repeat("</a>", 5000)}) {
        EXPECT_THROW(XmlElement::Parse(text), FormatError) << text.substr(0, 10);
    }
}

} // namespace
} // namespace base
