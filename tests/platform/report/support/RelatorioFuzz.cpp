#include "RelatorioFuzz.h"

#include "DadosRelatorioTeste.h"

namespace
{
// Widths from the character count, so the layout runs without fonts and at the fuzzer's pace.
class TMedidorFixo final : public TMedidorTexto
{
public:
    double largura(const std::string& texto, TFonteRelatorio, double tamanho, bool) const override
    {
        return static_cast<double>(texto.size()) * tamanho * 0.2;
    }
};

struct TFonteFuzz final : TFonteValores
{
    Variant campo(int slot) const override
    {
        return slot % 2 ? Variant(std::string("texto")) : Variant(Currency::fromDecimalText("12.5"));
    }
    Variant parametro(const std::string&) const override { return Variant(int64_t{3}); }
};
} // namespace

void exercitarRelatorio(const std::string& texto)
{
    try
    {
        TTabelaCampos campos;
        TExpressao::compilar(texto, "DBPipeline1", funcoesTeste(), campos)->avaliar(TFonteFuzz());
    }
    catch (const EBaseException&)
    {
        // Errors of the expression language and of value conversion are the expected outcomes of random text.
    }
    try
    {
        const auto modelo = carregarModeloRelatorio(texto, funcoesTeste());
        auto salarios = salariosTeste();
        auto eventos = eventosTeste();
        montarRelatorio(*modelo, {{salarios.get(), eventos.get()}, {"nome;"}, nullptr, TDateTime()}, TMedidorFixo());
    }
    catch (const EBaseException&)
    {
    }
}
