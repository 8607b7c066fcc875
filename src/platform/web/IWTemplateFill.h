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

// The text buffers of the calling thread. A page of a few hundred rows is a few hundred kilobytes, past the size the
// allocator maps anew for every buffer and unmaps when it is freed: a page written into fresh memory faults in each
// of its pages again at every render. TomarBufferTexto hands out an empty text with the capacity of one given back
// before on this thread (or a new one); DevolverBufferTexto keeps a text's memory for the thread's next render (one
// grown past a megabyte, or past the few kept, is freed).
std::string TomarBufferTexto();
void DevolverBufferTexto(std::string&& texto);

// A text buffer of the thread lent to one render at a time (nested renders each get their own).
class TIWBufferTexto
{
public:
    TIWBufferTexto() : fTexto(TomarBufferTexto()) {}
    ~TIWBufferTexto() { DevolverBufferTexto(std::move(fTexto)); }
    TIWBufferTexto(const TIWBufferTexto&) = delete;
    TIWBufferTexto& operator=(const TIWBufferTexto&) = delete;

    std::string& texto() { return fTexto; }

private:
    std::string fTexto;
};
