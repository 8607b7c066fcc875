/*
 * Supplies the functions that report templates call by name. montarRegistro ties each name and
 * declaration to a lambda that takes its arguments by position and returns a Variant, and
 * funcoesRelatorioPortal builds that registry once and hands out the same one. The text helpers
 * work on their arguments alone and answer unknown codes with the input or an empty text instead
 * of raising. getDataAdmissaoColaborador is different: it queries the database whenever it is
 * given a key to search by.
 */
#include "uRBFuncoes.h"

#include "Constantes.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "FuncoesFolha.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uAplicacao.h"
#include "uCategoriasESocial.h"
#include "uInicializacao.h"
#include "uPoolConexao.h"

#include <utility>

namespace
{
using TArgs = std::vector<Variant>;

// A missing argument raises out_of_range here; the lambdas that index with a[0] or a[1] rely on
// the call having been checked against its declaration.
std::string texto(const TArgs& a, size_t i)
{
    return a.at(i).asString();
}

// Text made only of blanks counts as missing, which is how the helpers below decide to leave a
// part out.
bool branco(std::string_view s)
{
    return Trim(s).empty();
}

// The arguments are street, number, district, postal code, city and state, in that order. "Rua A",
// "", "Centro", "01001000", "Campinas", "SP" gives "Rua A, S/N, Centro, CEP: 01.001-000,
// Campinas-SP". Blank parts vanish together with their separator, except the number, which turns
// into "S/N".
std::string formatarEndereco(const TArgs& a)
{
    std::string r = texto(a, 0);
    const std::string numero = texto(a, 1), bairro = texto(a, 2), cep = texto(a, 3), cidade = texto(a, 4),
                      estado = texto(a, 5);
    r += branco(numero) ? ", S/N" : ", N\u00B0 " + numero;
    if (!branco(bairro))
        r += ", " + bairro;
    if (!branco(cep))
        r += ", CEP: " + FormatMaskText("00\\.000\\-000;0;_", cep);
    if (!branco(cidade))
        r += ", " + cidade;
    if (!branco(estado))
        r += "-" + estado;
    return r;
}

// Only the first character of the type decides. Type "2" with "123456789012" gives "CEI:
// 12345678901-2"; an empty or unknown type returns the number as it came, with neither label nor
// mask.
std::string formatarInscricao(const std::string& tipo, const std::string& numero)
{
    switch (tipo.empty() ? ' ' : tipo[0])
    {
    case '1':
        return "CNPJ: " + FormatMaskText("00\\.000\\.000\\/0000\\-00;0;_", numero);
    case '2':
        return "CEI: " + FormatMaskText("00000000000\\-0;0;_", numero);
    case '3':
        return "CPF: " + FormatMaskText("000\\.000\\.000\\-00;0;_", numero);
    case '4':
        return "CAEPF: " + FormatMaskText("000\\.000\\.000\\/000\\-00;0;_", numero);
    default:
        return numero;
    }
}

// Nine characters take the five-four split and any other length the four-four one: "987654321"
// with "11" gives "(11) 98765-4321", and "32654321" without an area code gives "3265-4321".
std::string formatarTelefone(const std::string& fone, const std::string& ddd)
{
    std::string r = ddd.empty() ? "" : "(" + ddd + ") ";
    return r + FormatMaskText(Length(fone) == 9 ? "99999\\-9999;0;_" : "9999\\-9999;0;_", fone);
}

// Compares text, not numbers: "3" gives "Março", while "03" or a word matches nothing and comes
// back unchanged.
std::string getMesExtenso(const std::string& mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int i = 0; i < 12; ++i)
        if (mes == std::to_string(i + 1))
            return nomes[i];
    return mes;
}

// Positions count from zero, and each character of the delimiter separates on its own: "a;b,c"
// with position 1 and ";," gives "b". Adjacent separators enclose an empty part, so position 1 of
// "a;;b" is empty.
std::string getSplitStringIndex(const std::string& conteudo, int64_t posicao, const std::string& delimitador)
{
    // A delimiter of blanks also falls back to the semicolon, so a space alone cannot be used to
    // split.
    const std::string delim = branco(delimitador) ? ";" : delimitador;
    if (branco(conteudo) || posicao < 0)
        return "";
    // Starts with one part, so content without a separator is returned whole at position 0.
    std::vector<std::string> partes(1);
    for (char c : conteudo)
        if (delim.find(c) != std::string::npos)
            partes.emplace_back();
        else
            partes.back() += c;
    // Negative positions were turned away above, so the cast cannot wrap; a position past the last
    // part gives an empty text.
    return posicao < static_cast<int64_t>(partes.size()) ? partes[static_cast<size_t>(posicao)] : "";
}

// Letters may stand anywhere in the value, and the result follows the table's order, not the
// value's: "vf" gives "Física,Visual". A repeated letter is named once.
std::string getDescDeficiencias(const std::string& valor)
{
    static const std::pair<char, const char*> tabela[] = {{'F', "Física"},      {'V', "Visual"}, {'A', "Auditiva"},
                                                          {'I', "Intelectual"}, {'M', "Mental"}, {'R', "Reabilitado"}};
    const std::string v = UpperCase(Trim(valor));
    std::string r;
    for (const auto& [letra, nome] : tabela)
        if (v.find(letra) != std::string::npos)
            r += (branco(r) ? "" : ",") + std::string(nome);
    return r;
}

std::string getDescReferenciaEvento(const std::string& valor)
{
    const std::string v = UpperCase(Trim(valor));
    if (v == "V")
        return "Valor";
    if (v == "H")
        return "Hora";
    if (v == "D")
        return "Dia";
    if (v == "P")
        return "Percentual";
    if (v == "T")
        return "Tarefa";
    return "";
}

// Each code is tested against the same packed integer. The texts come out in the table's order,
// which is deliberately not numeric at the end, and are parted by a carriage return so that each
// starts a new line.
std::string getIrregularidades(int64_t irregularidades)
{
    static const std::pair<int, const char*> tabela[] = {{1, "Sem marcação de entrada"},
                                                         {2, "Sem marcação de saída"},
                                                         {3, "Intervalo irregular"},
                                                         {4, "Batimento irregular"},
                                                         {5, "Entrada em atraso"},
                                                         {6, "Saída antecipada"},
                                                         {7, "Hora extra irregular"},
                                                         {8, "Falta"},
                                                         {10, "Atraso"},
                                                         {9, "Hora extra"},
                                                         {22, "Interjornada irregular"},
                                                         {24, "Diferença dia pago"},
                                                         {11, "Não processado"}};
    std::string r;
    for (const auto& [codigo, nome] : tabela)
        if (irregular(codigo, irregularidades))
            r += (branco(r) ? "" : "\r") + std::string(nome);
    return r;
}

// A positive id takes precedence and the registration code is used only without one. No key, no
// row or no date all give ten blanks, the width of "dd/mm/yyyy", so the result keeps its length.
std::string getDataAdmissaoColaborador(int64_t idPessoa, const std::string& matricula)
{
    const std::string vazio(10, ' ');
    if (idPessoa <= 0 && matricula.empty())
        return vazio;
    TQueryBuilder builder("pessoas");
    builder.setFields("dataadmissao");
    if (idPessoa > 0)
    {
        // Both branches fill the same slot, parameter 0 for :P0, since only one of the two filters
        // is ever added. The value travels as a typed parameter and not as part of the SQL text.
        builder.addWhere("id = :P0");
        builder.setParameter(0, Variant(idPessoa), TFieldType::ftInteger);
    }
    else
    {
        builder.addWhere("codigo = :P0");
        builder.setParameter(0, Variant(matricula), TFieldType::ftString);
    }
    const auto q = builder.CreateQuery(true);
    if (q->IsEmpty() || q->FieldByName("dataadmissao").IsNull())
        return vazio;
    const TDateTime data = q->FieldByName("dataadmissao").AsDateTime();
    // A zero TDateTime would print as 30/12/1899, so it is treated as no date.
    return data.value() == 0 ? vazio : FormatDateTime("dd/mm/yyyy", data);
}

// The argument positions read in a lambda must follow the order in its declaration text; changing
// one without the other hands the function the wrong values.
TRegistroFuncoesRelatorio montarRegistro()
{
    TRegistroFuncoesRelatorio r;
    // One declaration and one lambda serve both FormatarHierarquia and FormatarEquipe, so a change
    // here alters both.
    const char* const hierarquia = "function FormatarHierarquia(const codigo: String): String;";
    // The mask fills missing digits with blanks, which formatMaskClean needs to find unused
    // groups: "01002" becomes "01.002.   " and then "01.002".
    auto formatarHierarquia = [](const TArgs& a) {
        return Variant(formatMaskClean("00\\.999\\.999;0; ", texto(a, 0)));
    };
    // The mask is read at each call, so one loaded after the registry was filled still takes
    // effect.
    r.registrar("FormatarDepartamento", "function FormatarDepartamento(const codigo: String): String;",
                [](const TArgs& a) {
                    // Before the installation's mask is loaded, the default layout stands.
                    const std::string mascara = MASK_DEPARTAMENTO();
                    return Variant(formatMaskClean(mascara.empty() ? std::string(MASCARA_DEPARTAMENTO_PADRAO) : mascara,
                                                   texto(a, 0)));
                });
    r.registrar("FormatarHierarquia", hierarquia, formatarHierarquia);
    r.registrar("FormatarEquipe", hierarquia, formatarHierarquia);
    r.registrar("FormatarEndereco",
                "function FormatarEndereco(const logradouro: String; const numero: String; const bairro: String; "
                "const cep: String; const cidade: String; const estado: String): String;",
                [](const TArgs& a) { return Variant(formatarEndereco(a)); });
    r.registrar("FormatarInscricao",
                "function FormatarInscricao(const tipoInscricao: String; const numInscricao: String): String;",
                [](const TArgs& a) { return Variant(formatarInscricao(texto(a, 0), texto(a, 1))); });
    r.registrar("formatarTelefone", "function formatarTelefone( fone : String; ddd : String ) : String;",
                [](const TArgs& a) { return Variant(formatarTelefone(texto(a, 0), texto(a, 1))); });
    r.registrar("DescTipoColaborador", "function DescTipoColaborador(const tipoColaborador: String): String;",
                [](const TArgs& a) {
                    // An empty type is passed on as one blank, so the lookup receives exactly one
                    // character.
                    const std::string t = texto(a, 0);
                    return Variant(getNomeTipoPessoa(t.empty() ? " " : t.substr(0, 1)));
                });
    r.registrar("BaseKV9", "function BaseKV9: String;", [](const TArgs&) {
        return Variant(getDescTipoBanco() + " (" + TPoolConexao::getInstancia().getEsquema() + ")");
    });
    r.registrar("VersaoKV9", "function VersaoKV9: String;",
                [](const TArgs&) { return Variant(getApplicationVersion()); });
    r.registrar("GetMesExtenso", "function GetMesExtenso( const mes: String ): String;",
                [](const TArgs& a) { return Variant(getMesExtenso(texto(a, 0))); });
    r.registrar("MesExtenso", "function MesExtenso( AMes: Integer ): String;",
                [](const TArgs& a) { return Variant(nomeMes(static_cast<int>(a[0].asInteger()))); });
    r.registrar(
        "GetSplitStringIndex",
        "function GetSplitStringIndex( conteudo: String; posicao: Integer; delimitador: String ): String;",
        [](const TArgs& a) { return Variant(getSplitStringIndex(texto(a, 0), a[1].asInteger(), texto(a, 2))); });
    r.registrar("GetDescCategoriaESocial", "function GetDescCategoriaESocial( pCategoriaESocial: String ): String;",
                [](const TArgs& a) { return Variant(descCategoriaESocial(texto(a, 0))); });
    r.registrar("isEmPeriodoCalamidade", "function isEmPeriodoCalamidade( data: TDateTime ): boolean;",
                [](const TArgs& a) { return Variant(isEmPeriodoCalamidade(a[0].asDateTime())); });
    // Registered with the s, declared without it: templates call the registered name.
    r.registrar("minutesToTimeString",
                "function minuteToTimeString( horas : Currency; brancoSeZero : Boolean ) : String;",
                [](const TArgs& a) { return Variant(minutesToStrTime(a[1].asBool(), a[0].asCurrency())); });
    r.registrar("TipoLogradouro", "function tipoLogradouro( codigo: String ): String;",
                [](const TArgs& a) { return Variant(getTipoLogradouro(texto(a, 0), false)); });
    r.registrar("GetDescDeficiencias", "function GetDescDeficiencias( value: String ): String;",
                [](const TArgs& a) { return Variant(getDescDeficiencias(texto(a, 0))); });
    r.registrar("GetDescReferenciaEvento", "function GetDescReferenciaEvento( value: String ): String;",
                [](const TArgs& a) { return Variant(getDescReferenciaEvento(texto(a, 0))); });
    r.registrar("GetIrregularidades", "function GetIrregularidades( pIrregularidade: Integer ): String;",
                [](const TArgs& a) { return Variant(getIrregularidades(a[0].asInteger())); });
    // Templates pass the value first and the mask second, while FormatMaskText wants the mask
    // first, hence the crossed indices.
    r.registrar("FormatarValor", "function FormatarValor(const valor: String; const mascara: String): String;",
                [](const TArgs& a) { return Variant(FormatMaskText(texto(a, 1), texto(a, 0))); });
    // The desktop tools' logged-in user; nothing in the portal sets it.
    r.registrar("GetUsuarioLogado", "function GetUsuarioLogado: String;", [](const TArgs&) { return Variant(""); });
    r.registrar("GetDataAdmissaoColaborador",
                "function GetDataAdmissaoColaborador( idPessoa: Integer; matricula: String ): String;",
                [](const TArgs& a) { return Variant(getDataAdmissaoColaborador(a[0].asInteger(), texto(a, 1))); });
    return r;
}
} // namespace

// The mask has to fill with blanks: with another filler no ". " appears and nothing is cut. An
// empty code under "00\.999\.999;0; " becomes "  .   .   ", is cut to two blanks and ends as an
// empty text.
std::string formatMaskClean(const std::string& mascara, const std::string& valor)
{
    std::string r = FormatMaskText(mascara, valor);
    if (const auto p = r.find(". "); p != std::string::npos)
        r.resize(p);
    // A code without digits leaves only the blanks of its first group.
    return Trim(r).empty() ? std::string() : r;
}

const TRegistroFuncoesRelatorio& funcoesRelatorioPortal()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the reference stays valid for the life of the process.
    static const TRegistroFuncoesRelatorio registro = montarRegistro();
    return registro;
}
