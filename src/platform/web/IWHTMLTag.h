#pragma once
// An HTML element built as a tree before it becomes text, so that a control's render, its subclasses and the page's
// tag handlers can change the element (rename it, add or drop attributes, replace its content) before it is written.
// Text content and attribute values are escaped when written; only AddRawHTML passes markup through, and callers use
// it for markup they built themselves or that comes from configuration written by administrators.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Escapes text for an HTML text node or a quoted attribute value.
std::string HTMLEncode(std::string_view text);
// The same, appended to out: for writers that build their markup as one string.
void AppendHTMLEncoded(std::string& out, std::string_view text);

// A JavaScript string literal (with its double quotes) that is safe inside a <script> element too.
std::string JavaScriptString(std::string_view text);
// The same, appended to out.
void AppendJavaScriptString(std::string& out, std::string_view text);

class TIWHTMLTag
{
public:
    struct Attribute
    {
        std::string name;
        std::optional<std::string> value; // no value: a boolean attribute such as checked
    };

    explicit TIWHTMLTag(std::string tagName);
    ~TIWHTMLTag();

    const std::string& TagName() const { return fTagName; }
    void SetTagName(std::string tagName) { fTagName = std::move(tagName); }

    // Attributes keep their order; setting one that exists (names compared ignoring case) replaces its value.
    TIWHTMLTag& AddStringParam(std::string_view name, std::string_view value);
    TIWHTMLTag& AddIntegerParam(std::string_view name, long long value);
    TIWHTMLTag& AddBoolParam(std::string_view name);
    bool HasParam(std::string_view name) const;
    std::optional<std::string> Param(std::string_view name) const;
    void RemoveParam(std::string_view name);
    void ClearParams() { fAttributes.clear(); }
    const std::vector<Attribute>& Params() const { return fAttributes; }

    // Appends the class names to the class attribute (creating it), skipping blanks.
    void AddClass(std::string_view classes);

    TIWHTMLTag& AddTag(std::string tagName);
    TIWHTMLTag& AddTag(std::unique_ptr<TIWHTMLTag> tag);
    void AddText(std::string_view text);
    void AddRawHTML(std::string_view html);
    void ClearContents() { fContents.clear(); }

    // The content nodes: a child element, escaped text or trusted markup.
    struct Text
    {
        std::string text;
        bool raw = false;
    };
    using Node = std::variant<std::unique_ptr<TIWHTMLTag>, Text>;
    std::vector<Node>& Contents() { return fContents; }
    const std::vector<Node>& Contents() const { return fContents; }
    // The first child element with that tag name (ignoring case), searching this element's own children only.
    TIWHTMLTag* FindChild(std::string_view tagName);
    // Takes a child element out of the content, or null when the element is not a direct child.
    std::unique_ptr<TIWHTMLTag> ExtractChild(const TIWHTMLTag* child);

    // An empty element name writes only the content (a fragment).
    std::string Render() const;
    void Render(std::string& out) const;

private:
    std::string fTagName;
    std::vector<Attribute> fAttributes;
    std::vector<Node> fContents;
};
