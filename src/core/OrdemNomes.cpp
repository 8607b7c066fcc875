#include "OrdemNomes.h"

#include <memory>
#include <unicode/ucol.h>

namespace
{

struct FecharColador
{
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator per thread: opening one costs far more than a comparison, and a thread never waits for another's.
UCollator* colador()
{
    thread_local const std::unique_ptr<UCollator, FecharColador> c = [] {
        UErrorCode erro = U_ZERO_ERROR;
        UCollator* novo = ucol_open("pt_BR", &erro);
        if (U_FAILURE(erro))
        {
            ucol_close(novo);
            novo = nullptr;
        }
        return std::unique_ptr<UCollator, FecharColador>(novo);
    }();
    return c.get();
}

} // namespace

std::string ordemNome(std::string_view expressao)
{
    return std::string(expressao) + " collate \"pt-BR-x-icu\"";
}

int CompararNomes(std::string_view a, std::string_view b)
{
    if (UCollator* c = colador())
    {
        UErrorCode erro = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                    static_cast<int32_t>(b.size()), &erro);
        if (U_SUCCESS(erro))
            return r;
    }
    // Without ICU's data the names still come in a stable order.
    return a.compare(b);
}
