#pragma once
// A report template: the page, the declared parameters and pipelines, and the bands with their elements, read from
// the portal's JSON format ("format": "quorinax-report", "version": 1) and checked as a whole before any print uses
// it. A loaded template is immutable; prints share it across threads.
#include "ExpressaoRelatorio.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Limits that keep a stored template from exhausting the server.
inline constexpr size_t kTamanhoMaximoModelo = 1024 * 1024;
inline constexpr int kProfundidadeMaximaModelo = 32;
inline constexpr int kElementosMaximosModelo = 5000;
inline constexpr int kPipelinesRelatorio = 15;

enum class TTipoBanda
{
    tbTitulo,
    tbCabecalhoPagina,
    tbRodapePagina,
    tbDetalhe,
    tbCabecalhoGrupo,
    tbRodapeGrupo,
    tbSumario
};

enum class TTipoElemento
{
    teTexto,
    teCampo,
    teExpressao,
    teMemo,
    teMemoMono,
    teLinha,
    teCaixa,
    teImagem,
    teNumeroPagina,
    teTotalPaginas,
    teDataImpressao,
    teSoma,
    teContagem
};

enum class TAlinhamento
{
    taEsquerda,
    taCentro,
    taDireita
};

enum class TFonteRelatorio
{
    frSans,
    frMono
};

struct TElementoModelo
{
    TTipoElemento tipo = TTipoElemento::teTexto;
    std::string nome;
    double x = 0, y = 0, largura = 0, altura = 0; // mm, from the band's top left corner
    std::string texto;                            // text, memo, page number format ("{n}", "{m}")
    std::string mascara;                          // number, date or edit mask
    std::shared_ptr<const TExpressao> expressao;  // field, expression, memo, sum, count, image from a field
    std::string imagem;                           // PNG bytes of a fixed image (the logo)
    TAlinhamento alinhamento = TAlinhamento::taEsquerda;
    TFonteRelatorio fonte = TFonteRelatorio::frSans;
    double tamanhoFonte = 9;
    bool negrito = false;
    double espessura = 0.2; // mm, lines and boxes
};

struct TBandaModelo;

struct TSubRelatorioModelo
{
    int pipeline = 0; // 0-based index of "DBPipeline1".."DBPipeline15"
    std::vector<TBandaModelo> bandas;
};

struct TBandaModelo
{
    TTipoBanda tipo = TTipoBanda::tbDetalhe;
    double altura = 0;
    int pipeline = 0;
    std::vector<TElementoModelo> elementos;
    std::vector<TSubRelatorioModelo> subRelatorios;
    std::shared_ptr<const TExpressao> quebra;     // groups
    bool novaPagina = false;                      // groups: a new page at each break
    std::string parametroNovaPagina;              // groups: ... when this Boolean parameter is true
    std::shared_ptr<const TExpressao> imprimirSe; // printIf
    bool manterJunto = false;                     // keepTogether
    bool iniciarNovaPagina = false;               // startNewPage
    bool manterComProximo = false;                // keepWithNext: a heading never ends a page
    bool esticar = false;                         // stretch: memos grow the band
};

struct TParametroModelo
{
    std::string nome;
    TTipoValorRelatorio tipo = TTipoValorRelatorio::tvTexto;
    Variant valor; // the stored value, kept when the caller gives none
};

struct TPipelineModelo
{
    int indice = 0;
    std::vector<std::string> campos;
};

struct TModeloRelatorio
{
    double larguraPagina = 210, alturaPagina = 297;
    double margens[4] = {6.35, 6.35, 6.35, 6.35}; // top, right, bottom, left
    std::vector<TParametroModelo> parametros;
    std::vector<TPipelineModelo> pipelines;
    std::vector<TBandaModelo> bandas;
    // Every field any expression reads, in the order first met; a print resolves each once.
    TTabelaCampos campos;

    const TParametroModelo* parametro(std::string_view nome) const;
};

// "DBPipeline7" -> 6; -1 for any other name.
int indicePipeline(std::string_view nome);
std::string nomePipeline(int indice);

// Reads and checks a template. Raises EModeloRelatorio with a Portuguese message naming the band or element at fault.
std::shared_ptr<const TModeloRelatorio> carregarModeloRelatorio(std::string_view json,
                                                                const TRegistroFuncoesRelatorio& funcoes);

// What a caller binds, for checking a template before it is stored: the pipelines with their fields, the links and
// the typed parameters.
struct TDescricaoVinculo
{
    struct TPipeline
    {
        std::string nome;
        std::vector<std::string> campos;
        std::vector<std::string> vinculo; // fields linking it to "DBPipeline1"; empty: not a detail
    };
    std::vector<TPipeline> pipelines;
    std::vector<std::pair<std::string, TTipoValorRelatorio>> parametros;
};

// The template's disagreements with the binding, one Portuguese message each; empty when it fits.
std::vector<std::string> verificarModeloContraVinculo(const TModeloRelatorio& modelo, const TDescricaoVinculo& vinculo);
