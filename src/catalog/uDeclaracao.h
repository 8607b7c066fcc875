#pragma once
// The notation in which the catalogue's tables are declared. A table's columns are a constant array of `Col`, so
// thousands of them compile as plain data; the table itself is put together by a short chain on `Tab`:
//
//     static constexpr Col c_modulos[] = {
//         C("codigo", tcVarchar, 3, NN, "Cód sistema"),
//         C("ativo", tcChar, 1, NN, "Módulo ativo").def("0").chk("chk_modulos_ativo").list(putSimNao),
//     };
//     modulos = Tab(db, "modulos", "Tab. módulos sistema").campos(c_modulos).pk("codigo").log("modulos").add();
//
// Column lists in keys and indexes are one text with the names separated by commas ("tipo, ano, mes").
#include <span>
#include <string>
#include <vector>

#include "Database.h"
#include "Tabela.h"

namespace decl
{

inline constexpr TNulo NN = tcNotNull;

// Which TCampo constructor the declaration implies: without size, with size, or with size and precision.
enum class TForma : uint8_t
{
    semTamanho,
    comTamanho,
    comPrecisao,
};

struct Col
{
    const char* nome;
    TTipo tipo;
    int tamanho = 0;
    int precisao = 0;
    TNulo nulo = tcNull;
    const char* descricao = "";
    TForma forma = TForma::semTamanho;
    const char* padrao = "";
    const char* check = "";
    TProcedurePutField lista = nullptr;
    const char* titulo = "";
    const char* pai = "";
    TXMLElemento elemento = tcElemento;

    constexpr Col def(const char* v) const { Col c = *this; c.padrao = v; return c; }
    constexpr Col chk(const char* v) const { Col c = *this; c.check = v; return c; }
    constexpr Col list(TProcedurePutField v) const { Col c = *this; c.lista = v; return c; }
    constexpr Col tit(const char* v) const { Col c = *this; c.titulo = v; return c; }
    constexpr Col paiCampo(const char* v) const { Col c = *this; c.pai = v; return c; }
    constexpr Col elem(TXMLElemento v) const { Col c = *this; c.elemento = v; return c; }
};

constexpr Col C(const char* n, TTipo t, const char* d)
{
    return Col{n, t, 0, 0, tcNull, d};
}
constexpr Col C(const char* n, TTipo t, TNulo nu, const char* d)
{
    return Col{n, t, 0, 0, nu, d};
}
constexpr Col C(const char* n, TTipo t, int tam, const char* d)
{
    return Col{n, t, tam, 0, tcNull, d, TForma::comTamanho};
}
constexpr Col C(const char* n, TTipo t, int tam, TNulo nu, const char* d)
{
    return Col{n, t, tam, 0, nu, d, TForma::comTamanho};
}
constexpr Col C(const char* n, TTipo t, int tam, int prec, const char* d)
{
    return Col{n, t, tam, prec, tcNull, d, TForma::comPrecisao};
}
constexpr Col C(const char* n, TTipo t, int tam, int prec, TNulo nu, const char* d)
{
    return Col{n, t, tam, prec, nu, d, TForma::comPrecisao};
}

// The TCampo a declaration stands for.
std::unique_ptr<TCampo> criarCampo(const Col& c);

// Splits "a, b,c" into its names.
std::vector<std::string> nomes(const char* lista);

// Declares one table (or adds to one declared earlier) step by step, in the order the calls are made.
class Tab
{
public:
    Tab(TDatabase& db, const std::string& nome, const std::string& descricao, bool temporaria = false);
    // An addition to a table declared by an earlier step.
    Tab(TDatabase& db, TTabela* existente);

    Tab& campos(std::span<const Col> lista, bool adicional = false);
    Tab& campo(const Col& c, bool adicional = false);
    // Copies of every column of `origem` as it stands now, except those named in `exceto` (compared in lower case).
    Tab& copiar(const TTabela* origem, const char* exceto = "");
    Tab& pk(const char* campos);
    // The referenced table is found by name among those declared so far, or is the table being declared.
    Tab& fk(const char* campos, const char* tabela, const char* referencias, TFK onDelete = tfRestrict,
            TFK onUpdate = tfRestrict, bool criarIndice = true);
    Tab& idx(const char* campos, const char* nome = "", TUnico unico = tcNotUnique, bool constraint = false);
    Tab& unq(const char* campos, const char* nome = "") { return idx(campos, nome, tcUnique); }
    Tab& dropIdx(const char* campos, bool constraint = false);
    Tab& log(const char* trigger);
    Tab& semLog();
    Tab& titulo(const char* campo, const char* texto);
    Tab& identificador(const char* campo);
    // Every not-null column that is not tcAutoInt becomes nullable.
    Tab& camposNulos();

    TTabela* tabela() const { return fTabela; }
    // Registers a new table in the current module section; an addition is already registered.
    TTabela* add();

private:
    TDatabase& fDb;
    std::unique_ptr<TTabela> fNova;
    TTabela* fTabela;
};

} // namespace decl
