/*
 * Builds and runs the SQL behind the employee pages and keeps the small rules around it, such as
 * the birthday window and the contact checks. A query function creates a TQueryBuilder, wraps it
 * in a TParametros that binds each value and returns its placeholder, joins those placeholders
 * into the conditions, and then opens the query or passes it to consultaNaConexao. Placeholders
 * are numbered in the order they are bound, so one TParametros has to serve the whole statement.
 * Nothing is kept between calls. validarContato does not save and gravarContato does not check, so
 * callers validate first.
 */
#include "uHomeColaborador.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"

#include <algorithm>
#include <cctype>

namespace
{

// Binds the next positional parameter and answers its placeholder.
class TParametros
{
public:
    explicit TParametros(TQueryBuilder& builder) : fBuilder(builder) {}
    std::string operator()(const Variant& valor, TFieldType tipo)
    {
        // Numbers start at 0, so the first value is bound as parameter 0 and answered as ":P0",
        // the second as ":P1". A second TParametros on the same builder would start at 0 again and
        // overwrite the first bindings.
        fBuilder.setParameter(fProximo, valor, tipo);
        return ":P" + std::to_string(fProximo++);
    }
    std::string texto(const std::string& valor) { return (*this)(Variant(valor), TFieldType::ftString); }
    std::string inteiro(int64_t valor) { return (*this)(Variant(valor), TFieldType::ftInteger); }
    // The time of day is dropped, so a notice whose dataFim is today is still in force in the
    // afternoon.
    std::string data(TDateTime valor) { return (*this)(Variant(DateOf(valor)), TFieldType::ftDate); }

private:
    TQueryBuilder& fBuilder;
    int fProximo = 0;
};

// The addressing and the period of a notice (the rule every notice list and the badge share).
void condicoesAvisos(TQueryBuilder& builder, TParametros& p, const TLotacaoColaborador& c, TDateTime hoje,
                     bool somenteNaoLidos)
{
    // It has to be a left join: a notice without rows in portal_avisos_pessoas comes out with
    // ap.idPessoa null and so reaches everybody, while one with rows only for other people matches
    // neither side of the condition below.
    builder.addLeftJoin("portal_avisos_pessoas", "ap", "qa.id = ap.idaviso");
    const std::string id = p.inteiro(c.id);
    builder.addWhere("( ap.idPessoa = " + id + " or ap.idPessoa is null )");
    builder.addWhere("and qa.dataInicio <= " + p.data(hoje));
    builder.addWhere("and ( qa.dataFim >= " + p.data(hoje) + " or qa.dataFim is null )");
    const std::pair<const char*, const std::string*> lotacao[] = {{"codHierarquia", &c.codHierarquia},
                                                                  {"codDepartamento", &c.codDepartamento},
                                                                  {"codCargo", &c.codCargo},
                                                                  {"codFuncao", &c.codFuncao}};
    // A null column on the notice means no restriction by it. The four tests are joined by "and",
    // so a notice with both a department and a position reaches only employees who have both.
    for (const auto& [coluna, valor] : lotacao)
        builder.addWhere(std::string("and ( qa.") + coluna + " is null or qa." + coluna + " = " + p.texto(*valor) +
                         " )");
    if (somenteNaoLidos)
        builder.addWhere(
            "and qa.id not in ( select idAviso from portal_avisos_lidos where idPessoa = " + p.inteiro(c.id) + " )");
}

std::string doisDigitos(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// For count queries: campo is the alias given to the count in setFields, and a result without rows
// counts as 0.
int contar(TQueryBuilder& builder, const std::string& campo)
{
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    return q->IsEmpty() ? 0 : static_cast<int>(q->FieldByName(campo).AsInteger());
}

} // namespace

std::unique_ptr<TExADOQuery> consultaNaConexao(TQueryBuilder& builder, TADOConnection* conexao)
{
    if (!conexao)
        return builder.CreateQuery(true);
    builder.setConexaoInterna(conexao);
    return builder.CreateQuery(false);
}

// Unlike the other values, ordem becomes part of the statement's text, so it must be a valid
// ordering over the qa columns and not a value to bind.
std::unique_ptr<TExADOQuery> abrirAvisosColaborador(const TLotacaoColaborador& colaborador, TDateTime hoje,
                                                    bool somenteNaoLidos, const std::string& ordem,
                                                    TADOConnection* conexao)
{
    TQueryBuilder builder("portal_quadroAvisos", "qa");
    builder.setFields("qa.id, qa.datainicio, qa.titulo, qa.texto");
    TParametros p(builder);
    condicoesAvisos(builder, p, colaborador, hoje, somenteNaoLidos);
    builder.setOrderBy(ordem);
    return consultaNaConexao(builder, conexao);
}

// Uses the same conditions as abrirAvisosColaborador with somenteNaoLidos, so a change to the
// addressing rule reaches the list and the count together.
int contarAvisosNaoLidos(const TLotacaoColaborador& colaborador, TDateTime hoje)
{
    TQueryBuilder builder("portal_quadroAvisos", "qa");
    builder.setFields("Count( * ) qtdAvisos");
    TParametros p(builder);
    condicoesAvisos(builder, p, colaborador, hoje, true);
    return contar(builder, "qtdAvisos");
}

bool registrarLeituraAviso(int32_t idPessoa, int32_t idAviso, TDateTime hoje)
{
    TQueryBuilder builder("portal_avisos_lidos");
    builder.setFields("idAviso");
    TParametros p(builder);
    const std::string pessoa = p.inteiro(idPessoa), aviso = p.inteiro(idAviso);
    builder.addWhere("idPessoa = " + pessoa + " and idAviso = " + aviso);
    // An existing receipt ends the call here, which keeps its first dataLeitura and lets the
    // caller tell a repeated reading from a new one.
    if (!builder.CreateQuery(true)->IsEmpty())
        return false;
    // Two clicks racing each other still leave one receipt: the pair is the table's key.
    SQL("insert into portal_avisos_lidos (idPessoa, idAviso, dataLeitura) values (:pessoa, :aviso, :data) "
        "on conflict do nothing",
        std::vector<Variant>{Variant(int64_t{idPessoa}), Variant(int64_t{idAviso}), Variant(DateOf(hoje))});
    return true;
}

std::vector<int32_t> avisosLidos(int32_t idPessoa)
{
    TQueryBuilder builder("portal_avisos_lidos");
    builder.setFields("idAviso");
    TParametros p(builder);
    builder.addWhere("idPessoa = " + p.inteiro(idPessoa));
    std::vector<int32_t> ids;
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
        ids.push_back(static_cast<int32_t>(q->FieldByName("idAviso").AsInteger()));
    return ids;
}

std::string resumoAviso(const std::string& texto)
{
    // The text is cut as code points, not bytes, so an accented letter counts as one character and
    // is not split. A text of 151 characters gives the first 150 plus "...", while one of exactly
    // 150 comes back whole.
    const std::u32string t = Utf8ParaU32(Trim(texto));
    if (t.size() <= 150)
        return U32ParaUtf8(t);
    return U32ParaUtf8(t.substr(0, 150)) + "...";
}

std::string TJanelaAniversario::rotulo() const
{
    return FormatDateTime("dd/mm", inicio) + " a " + FormatDateTime("dd/mm", fim);
}

// For 10 December the window runs from 9 December to 8 January, and month 1 < 12 sets viraAno. For
// 15 March it runs from 14 March to 13 April and viraAno stays false. With 30 days between the
// ends, a window that crosses the year always starts in December and ends in January.
TJanelaAniversario janelaAniversario(TDateTime hoje)
{
    TJanelaAniversario j;
    j.inicio = IncDay(DateOf(hoje), -1);
    j.fim = IncDay(j.inicio, 30);
    j.viraAno = MonthOf(j.fim) < MonthOf(j.inicio);
    return j;
}

std::vector<std::string> tiposPessoaPainel(const std::string& acessoPainelAniv)
{
    std::vector<std::string> tipos;
    size_t inicio = 0;
    // The "<=" gives the last entry its turn and lets an empty list make one pass, whose empty
    // item is dropped. "'F', 'E',X" yields F and E: items are trimmed, and X has no quotes.
    while (inicio <= acessoPainelAniv.size())
    {
        size_t fim = acessoPainelAniv.find(',', inicio);
        if (fim == std::string::npos)
            fim = acessoPainelAniv.size();
        const std::string item = Trim(acessoPainelAniv.substr(inicio, fim - inicio));
        // The length is tested first so that positions 0 to 2 exist, and the cast is needed
        // because isalpha is undefined for negative char values.
        if (item.size() == 3 && item[0] == '\'' && item[2] == '\'' && std::isalpha(static_cast<unsigned char>(item[1])))
            tipos.emplace_back(1, item[1]);
        inicio = fim + 1;
    }
    return tipos;
}

std::unique_ptr<TExADOQuery> abrirAniversariantes(const TJanelaAniversario& janela, const TFiltroAniversario& filtro,
                                                  TADOConnection* conexao)
{
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p.id, p.nome, f.foto, to_char(p.datanascimento, 'dd/mm') dataniver");
    builder.addLeftJoin("pessoas_fotos", "f", "f.idPessoa = p.id");
    TParametros p(builder);
    const std::string fonte = filtro.idGestor > 0 ? "equipes_v" : "pessoas";
    // max( id ) with the final "group by cpf" picks one record per person, among those that pass
    // the inner conditions. The tiposPessoa filter sits outside and is applied after that choice:
    // if the record chosen is of another type, an older record of a wanted type does not take its
    // place.
    std::string interna = "select max( id ) id from " + fonte + " where inativo <> '1' and tipoPessoa <> 'C'";
    // The company filter applies only without a manager; with idGestor set, the team alone
    // decides.
    if (filtro.idGestor == 0 && !filtro.codHierarquia.empty())
        interna += " and codHierarquia = " + p.texto(filtro.codHierarquia);
    // The comparisons with to_char are made on text, so the leading zero matters: "9" would sort
    // after "10", but "09" sorts before it.
    const std::string mesIni = doisDigitos(MonthOf(janela.inicio)), diaIni = doisDigitos(DayOf(janela.inicio));
    const std::string mesFim = doisDigitos(MonthOf(janela.fim)), diaFim = doisDigitos(DayOf(janela.fim));
    // Each placeholder is bound before the text that holds it is put together: the order of the operands of one
    // expression is not the order of the parameters.
    if (janela.viraAno)
    {
        // From 9 December to 8 January this asks for month 12 with day >= 09, or month 01 with day
        // <= 08. A single 'mmdd' range from "1209" to "0108" would match nothing.
        const std::string p1 = p.texto(mesIni), p2 = p.texto(diaIni), p3 = p.texto(mesFim), p4 = p.texto(diaFim);
        interna += " and ( ( to_char( dataNascimento, 'mm' ) = " + p1 +
                   " and to_char( dataNascimento, 'dd' ) >= " + p2 + ") or ( to_char( dataNascimento, 'mm' ) = " + p3 +
                   " and to_char( dataNascimento, 'dd' ) <= " + p4 + ") )";
    }
    else
    {
        // Within one year month and day compare as one text: 14 March to 13 April becomes "0314"
        // to "0413", both ends included.
        const std::string p1 = p.texto(mesIni + diaIni), p2 = p.texto(mesFim + diaFim);
        interna +=
            " and to_char( dataNascimento, 'mmdd' ) >= " + p1 + " and to_char( dataNascimento, 'mmdd' ) <= " + p2;
    }
    if (filtro.idGestor > 0)
        interna += " and idGestor = " + p.inteiro(filtro.idGestor);
    // A null setting counts as '1', so people who never chose are shown.
    interna += " and coalesce( portal_exibirListaAniversario, '1' ) = '1' group by cpf";
    builder.addWhere("p.id in ( " + interna + " )");
    if (!filtro.tiposPessoa.empty())
    {
        std::string lista;
        for (const std::string& tipo : filtro.tiposPessoa)
            lista += (lista.empty() ? "" : ", ") + p.texto(tipo);
        builder.addWhere("and p.tipoPessoa in ( " + lista + " )");
    }
    // When the window crosses the year, descending months put December before January, with the
    // days ascending inside each. The limit below then keeps the earliest birthdays of the window.
    builder.setOrderBy(janela.viraAno ? "to_char( p.dataNascimento, 'mm') desc, to_char( p.dataNascimento, 'dd')"
                                      : "to_char( p.dataNascimento, 'mmdd')");
    if (filtro.limite > 0)
        builder.setLimit(filtro.limite);
    return consultaNaConexao(builder, conexao);
}

TConfigAniversario lerConfigAniversario()
{
    TQueryBuilder builder("portal_configuracao");
    builder.setFields("acesso_painel_aniv, verAniversarios");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    TConfigAniversario c;
    // Without a configuration row the defaults stand: an empty type list and no restriction to the
    // own company.
    if (q->IsEmpty())
        return c;
    c.acessoPainelAniv = Trim(q->FieldByName("acesso_painel_aniv").AsString());
    c.somenteMinhaEmpresa = Trim(q->FieldByName("verAniversarios").AsString()) == "1";
    return c;
}

namespace
{

// Plans of this month or later of the person's that no vacation record took up yet (or, with `canceladas`, whose
// plan was cancelled).
int contarPlanejamentos(const char* tabela, const char* alias, int32_t idPessoa, TDateTime hoje, bool canceladas)
{
    const std::string a = alias;
    TQueryBuilder builder(tabela, a);
    builder.setFields("count(*) qtdPlanejamentos");
    // A plan counts as taken up when a ferias row has the same person, acquisition start and leave
    // start; without such a row f.id is null.
    builder.addLeftJoin("ferias", "f",
                        "f.idPessoa = " + a + ".idPessoa and f.dataInicioAquisicao = " + a +
                            ".dataInicioAquisicao and f.dataInicioGozo = " + a + ".dataInicioGozo");
    TParametros p(builder);
    builder.addWhere(a + ".idPessoa = " + p.inteiro(idPessoa));
    builder.addWhere(canceladas ? "and ( f.id is null or " + a + ".status = 'C' )" : "and f.id is null");
    // Only year and month are compared, as text: on 20 May 2024 the limit is "202405", so a plan
    // that began on 3 May still counts.
    builder.addWhere("and to_char( " + a + ".dataInicioGozo, 'yyyymm' ) >= " + p.texto(FormatDateTime("yyyymm", hoje)));
    return contar(builder, "qtdPlanejamentos");
}

} // namespace

int contarFeriasPlanejadas(int32_t idPessoa, TDateTime hoje)
{
    return contarPlanejamentos("ferias_planejamento", "fp", idPessoa, hoje, true);
}

// Recess plans are matched against the same ferias table, but their status is not looked at.
int contarRecessosPlanejados(int32_t idPessoa, TDateTime hoje)
{
    return contarPlanejamentos("recessos_planejamento", "rp", idPessoa, hoje, false);
}

void gravarExibirAniversario(int32_t idPessoa, bool exibir)
{
    // The subquery widens the update from one id to every record with its CPF. If that record has
    // no CPF, the comparison is with null and no row changes.
    SQL("update pessoas set portal_exibirListaAniversario = :valor where cpf = ( select cpf from pessoas where id = "
        ":id )",
        std::vector<Variant>{Variant(std::string(exibir ? "1" : "0")), Variant(int64_t{idPessoa})});
}

int diasMovimentacao(TDateTime inicio, TDateTime fim)
{
    if (fim.isZero())
        return 0;
    // The 1 added counts the first day: 10 to 12 March gives 2 + 1 = 3, and a movement that starts
    // and ends on the same day gives 1.
    return static_cast<int>(DaysBetween(DateOf(inicio), DateOf(fim))) + 1;
}

namespace
{

size_t digitos(const std::string& texto)
{
    return static_cast<size_t>(
        std::count_if(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c) != 0; }));
}

// A telephone or mobile number as the record keeps it: without symbols or spaces.
std::string numeroSemSimbolos(const std::string& texto)
{
    std::string n = RetiraSimbolos(Trim(texto), "");
    std::erase(n, ' ');
    return n;
}

// The record holds nine digits, the longest number there is (a mobile's); anything but digits left once the symbols
// are gone is no number either, and more would not fit.
bool numeroValido(const std::string& texto, size_t minimoDigitos)
{
    constexpr size_t maximoDigitos = 9;
    const std::string n = numeroSemSimbolos(texto);
    // Comparing the digit count with the length rejects any letter left over. With a minimum of 9
    // a mobile needs exactly nine digits; with 8 a telephone may have eight or nine.
    return digitos(n) == n.size() && n.size() >= minimoDigitos && n.size() <= maximoDigitos;
}

Variant valorOuNulo(const std::string& texto)
{
    const std::string t = Trim(texto);
    return t.empty() ? Variant::Null() : Variant(t);
}

} // namespace

// Blank fields are skipped, so each one is optional, and the order of the tests decides which
// message comes back when several fields are wrong.
std::string validarContato(const TContatoColaborador& c)
{
    if (!Trim(c.email).empty() && !validarEmail(Trim(c.email)))
        return "E-mail inválido";
    if (!Trim(c.foneDDD).empty() && digitos(c.foneDDD) < 2)
        return "O DDD do telefone não é válido";
    if (!Trim(c.celularDDD).empty() && digitos(c.celularDDD) < 2)
        return "O DDD do celular não é válido";
    if (!Trim(c.foneNumero).empty() && !numeroValido(c.foneNumero, 8))
        return "O número do telefone não é válido";
    if (!Trim(c.celularNumero).empty() && !numeroValido(c.celularNumero, 9))
        return "O número do celular não é válido";
    return {};
}

void gravarContato(int32_t idPessoa, const TContatoColaborador& c)
{
    auto semSimbolos = [](const std::string& t) { return RetiraSimbolos(Trim(t), ""); };
    // The values follow the order of the placeholders in the statement, so both must change
    // together. Numbers pass through the same numeroSemSimbolos that validarContato measured, and
    // a field left blank clears its column.
    SQL("update pessoas set fone_ddd = :ddd, fone_numero = :fone, celular_ddd = :cddd, celular_numero = :cel, "
        "email = :email, ramal = :ramal where id = :id",
        std::vector<Variant>{valorOuNulo(c.foneDDD), valorOuNulo(numeroSemSimbolos(c.foneNumero)),
                             valorOuNulo(c.celularDDD), valorOuNulo(numeroSemSimbolos(c.celularNumero)),
                             valorOuNulo(c.email), valorOuNulo(semSimbolos(c.ramal)), Variant(int64_t{idPessoa})});
}
