#pragma once
// Writing a template straight into the text being built, for the framework's own page and container renders: a
// page of a few hundred rows is some hundreds of kilobytes, and building each control's markup, the page's template
// and the master page as strings of their own, then copying each into the next, copied the whole page about a dozen
// times per render, every large buffer a fresh mapping of the allocator whose pages fault in again.
#include <functional>
#include <string>
#include <string_view>

// FillTemplate appending to out: each "{%name%}" of the text is handed to write, which appends what goes there to
// out and answers whether it knew the name (a name it did not know writes nothing either).
void FillTemplateInto(std::string& out, std::string_view text,
                      const std::function<bool(std::string_view name, std::string& out)>& write);

// A text buffer of the calling thread, kept with its capacity between renders and lent to one render at a time
// (nested renders each get their own).
class TIWBufferTexto
{
public:
    TIWBufferTexto();
    ~TIWBufferTexto();
    TIWBufferTexto(const TIWBufferTexto&) = delete;
    TIWBufferTexto& operator=(const TIWBufferTexto&) = delete;

    std::string& texto() { return *fTexto; }

private:
    std::string* fTexto;
};
