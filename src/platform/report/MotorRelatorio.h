#pragma once
// The report engine: a loaded template and the caller's data sets become a display list (pages of positioned texts,
// lines, boxes and images, in millimetres from the page's top left corner), which the PDF writer draws and tests
// read as text. Each print has its own state; the template is only read.
#include "DataSet.h"
#include "DbTypes.h"
#include "ModeloRelatorio.h"

#include <memory>
#include <string>
#include <vector>

// How wide a text is once drawn, in millimetres. Memos wrap with it.
class TMedidorTexto
{
public:
    virtual ~TMedidorTexto() = default;
    virtual double largura(const std::string& texto, TFonteRelatorio fonte, double tamanho, bool negrito) const = 0;
};

enum class TTipoItem
{
    tiTexto,
    tiLinha,
    tiCaixa,
    tiImagem
};

struct TItemExibicao
{
    TTipoItem tipo = TTipoItem::tiTexto;
    double x = 0, y = 0, largura = 0, altura = 0;
    std::string texto;
    TFonteRelatorio fonte = TFonteRelatorio::frSans;
    double tamanho = 9;
    bool negrito = false;
    TAlinhamento alinhamento = TAlinhamento::taEsquerda;
    double espessura = 0.2;
    std::shared_ptr<const std::string> imagem; // PNG bytes
};

struct TPaginaExibicao
{
    std::vector<TItemExibicao> itens;
};

struct TListaExibicao
{
    double larguraPagina = 210, alturaPagina = 297;
    std::vector<TPaginaExibicao> paginas;
    // One line per page and per item, numbers with two decimals: what golden files hold.
    std::string dump() const;
};

// The height of a line of text of `tamanho` points, in millimetres.
double alturaLinhaTexto(double tamanho);

// One print's input: data sets in pipeline order (at most fifteen are read), the link fields of each later data set
// to the first ("a;b;" links a and b, "a" links a; empty: not linked), the caller's parameters and the date printed.
struct TDadosRelatorio
{
    std::vector<TDataSet*> dataSets;
    std::vector<std::string> vinculos; // vinculos[k-1] links data set k+1 (k = 1..14)
    const TParams* parametros = nullptr;
    TDateTime dataImpressao;
};

// The link rule: each name followed by ";" is one link field; text after the last ";" is ignored; a text without
// ";" is one field.
std::vector<std::string> camposVinculo(const std::string& vinculo);

// Lays out a template over the data. Raises ERelatorio for a parameter the template does not declare or a field a
// data set lacks; the data sets' rows are never changed (their cursors move).
TListaExibicao montarRelatorio(const TModeloRelatorio& modelo, const TDadosRelatorio& dados,
                               const TMedidorTexto& medidor);
