#include "ConfiguradorTexto.h"

#include "DataSet.h"
#include "Database.h"
#include "Formatacao.h"
#include "Tabela.h"
#include "Texto.h"
#include "uContextoPortal.h"
#include "uEstruturaAbstract.h"

#include <algorithm>
#include <cmath>

namespace
{
std::string substituir(const std::string& texto, const std::string& marcador, const std::string& valor)
{
    return StringReplace(texto, marcador, valor, rfReplaceAll | rfIgnoreCase);
}

std::string brancos(const std::string& marcador)
{
    return std::string(static_cast<size_t>(Length(marcador)), ' ');
}

std::string nomeMes(int mes)
{
    if (mes < 1 || mes > 12)
        return "";
    std::string nome = NomesMesesLongos[mes];
    nome[0] = static_cast<char>(nome[0] - 'a' + 'A');
    return nome;
}

// Quoted literals for the texts that HR pastes into their own SQL conditions.
std::string dataSql(TDateTime d)
{
    return QuotedStr(FormatDateTime("yyyy-mm-dd", d));
}

std::vector<std::pair<std::string, std::string>> constantesSistema(const TContextoConstantes& k)
{
    std::vector<std::pair<std::string, std::string>> v = {
        {"<dataAtual>", FormatDateTime("dd/mm/yyyy", k.agora)},
        {"<horaAtual>", FormatDateTime(FormatSettings.LongTimeFormat, k.agora)},
    };
    if (k.competencia)
    {
        const int ano = k.competencia->getAno(), mes = k.competencia->getMes();
        const TDateTime primeiro = EncodeDate(ano, mes, 1);
        const auto ultimo = [&](int meses) { return DateOf(EndOfTheMonth(IncMonth(primeiro, -meses))); };
        v.insert(v.end(), {
                              {"<anoCompetencia>", std::to_string(ano)},
                              {"<mesCompetencia>", nomeMes(mes)},
                              {"<mesCompetenciaNum>", std::to_string(mes)},
                              {"<anoCompetenciaNum>", std::to_string(ano)},
                              {"<primeiroDiaCompet>", dataSql(primeiro)},
                              {"<primeiroDiaCompet-12m>", dataSql(IncMonth(primeiro, -12))},
                              {"<primeiroDiaCompet-24m>", dataSql(IncMonth(primeiro, -24))},
                              {"<primeiroDiaCompet-36m>", dataSql(IncMonth(primeiro, -36))},
                              {"<ultimoDiaCompet>", dataSql(ultimo(0))},
                              {"<ultimoDiaCompet-11m>", dataSql(ultimo(11))},
                              {"<ultimoDiaCompet-23m>", dataSql(ultimo(23))},
                              {"<ultimoDiaCompet-35m>", dataSql(ultimo(35))},
                          });
    }
    else
        for (const char* nome :
             {"<anoCompetencia>", "<mesCompetencia>", "<mesCompetenciaNum>", "<anoCompetenciaNum>",
              "<primeiroDiaCompet>", "<primeiroDiaCompet-12m>", "<primeiroDiaCompet-24m>", "<primeiroDiaCompet-36m>",
              "<ultimoDiaCompet>", "<ultimoDiaCompet-11m>", "<ultimoDiaCompet-23m>", "<ultimoDiaCompet-35m>"})
            v.emplace_back(nome, "");
    v.emplace_back("<dataAtualDB>", FormatDateTime("yyyy-mm-dd", k.agora));
    return v;
}

// The text a field gives a variable: dates only when they hold one, pure times as "hh:mm", anything else its display
// text; an empty value keeps the placeholder's width so fixed-width layouts stay aligned.
std::string valorVariavel(TField& campo, const std::string& marcador)
{
    if (campo.IsNull())
        return brancos(marcador);
    switch (campo.DataType())
    {
    case TFieldType::ftDate:
        return std::floor(campo.AsDateTime().value()) > 0 ? campo.DisplayText() : brancos(marcador);
    case TFieldType::ftDateTime:
    case TFieldType::ftTime:
        if (const TDateTime d = campo.AsDateTime(); std::floor(d.value()) <= 0)
            return campo.DataType() == TFieldType::ftTime || d.value() > 0 ? FormatDateTime("hh:nn", d)
                                                                           : brancos(marcador);
        return campo.DisplayText();
    default: {
        const std::string texto = campo.DisplayText();
        return Trim(texto).empty() ? brancos(marcador) : texto;
    }
    }
}

void converteTabela(TDataSet& query, std::string& texto, const TTabela& tabela, int nivel)
{
    std::vector<const TCampo*> chaves;
    for (const TForeignKey& fk : tabela.getForeignKeys())
    {
        if (!fk.Campos.empty())
            chaves.push_back(fk.Campos.front());
        if (nivel < 2 && fk.Referencia.Tabela)
            converteTabela(query, texto, *fk.Referencia.Tabela, nivel + 1);
    }
    for (const TCampo* campo : tabela.getCampos())
    {
        if (std::find(chaves.begin(), chaves.end(), campo) != chaves.end())
            continue;
        const std::string coluna = campo->getNome(true);
        const std::string marcador = "<" + tabela.getNome() + "." + coluna + ">";
        if (Pos(marcador, LowerCase(texto)) == 0)
            continue;
        const std::string valor = Trim(query.FieldByName(coluna).AsString());
        texto = substituir(texto, marcador, valor.empty() ? brancos(marcador) : valor);
    }
}
} // namespace

TContextoConstantes contextoConstantes()
{
    TContextoConstantes k;
    k.agora = contextoPortal().getDataHoraServidor();
    k.competencia = contextoPortal().getCompetenciaModulo(true);
    return k;
}

std::string filtroHierarquia(const std::string& alias, const std::vector<std::string>& hierarquias)
{
    if (hierarquias.empty())
        return "1=1";
    std::string a = Trim(alias);
    if (!a.empty())
        a += ".";
    std::string lista;
    for (const std::string& h : hierarquias)
        lista += (lista.empty() ? "" : ",") + QuotedStr(h);
    return "( " + a + "codHierarquia in (" + lista + ") or " + a + "codHierarquia is null )";
}

std::string ConverteConstantes(const std::string& Texto, const TContextoConstantes& contexto)
{
    std::string texto = Texto;
    // A constant is looked for in one folded copy of the text, folded as the replacement compares, and the copy is
    // made again only after a replacement: most texts hold few constants or none.
    std::string busca = AnsiUpperCase(texto);
    const auto trocar = [&](const std::string& marcador, const std::string& valor) {
        if (busca.find(AnsiUpperCase(marcador)) == std::string::npos)
            return;
        texto = substituir(texto, marcador, valor);
        busca = AnsiUpperCase(texto);
    };
    for (const auto& [marcador, valor] : constantesSistema(contexto))
        trocar(marcador, valor);
    trocar("<usuario.nome>", contexto.usuarioNome);
    trocar("<usuario.grupo>", contexto.usuarioGrupo);

    const std::string abre = "<filtrohierarquia[";
    size_t de = 0;
    for (;;)
    {
        const std::string minusculo = LowerCase(texto);
        const size_t inicio = minusculo.find(abre, de);
        if (inicio == std::string::npos)
            break;
        const size_t fim = minusculo.find("]>", inicio + abre.size());
        if (fim == std::string::npos)
            break;
        const std::string alias = minusculo.substr(inicio + abre.size(), fim - inicio - abre.size());
        const std::string filtro = filtroHierarquia(alias, contexto.hierarquias);
        texto.replace(inicio, fim + 2 - inicio, filtro);
        de = inicio + filtro.size();
    }
    return texto;
}

std::string ConverteConstantes(const std::string& Texto)
{
    return ConverteConstantes(Texto, contextoConstantes());
}

std::string ConverteTexto(TDataSet& Query, const std::string& Texto, const std::vector<std::string>& Tabelas,
                          const TContextoConstantes& contexto)
{
    std::string texto = ConverteConstantes(Texto, contexto);
    if (!dbStruct || !dbStruct->fEstrutura)
        return texto;
    for (const std::string& nome : Tabelas)
        if (const TTabela* tabela = dbStruct->fEstrutura->getTabela(LowerCase(nome)))
            converteTabela(Query, texto, *tabela, 0);
    return texto;
}

std::string ConverteTexto(TDataSet& Query, const std::string& Texto, const std::vector<std::string>& Tabelas)
{
    return ConverteTexto(Query, Texto, Tabelas, contextoConstantes());
}

namespace
{
// Replaces one variable when the text holds its marker, compared in lower case (`minusculo` is the text so, kept up to
// date); its field is asked for only then.
template <typename Campo>
void trocarVariavel(std::string& texto, std::string& minusculo, const std::string& marcador,
                    std::string_view marcadorMinusculo, Campo campo)
{
    if (marcadorMinusculo.empty() || minusculo.find(marcadorMinusculo) == std::string::npos)
        return;
    TField* f = campo();
    texto = substituir(texto, marcador, f ? valorVariavel(*f, marcador) : brancos(marcador));
    minusculo = LowerCase(texto);
}
} // namespace

std::string converteVariaveisLista(const std::string& Texto, const TListaVariaveis& listaVariaveis)
{
    std::string texto = Texto, minusculo = LowerCase(Texto);
    for (const auto& [marcador, campo] : listaVariaveis)
        trocarVariavel(texto, minusculo, marcador, LowerCase(marcador), [&] { return campo; });
    return texto;
}

std::string converteVariaveisLista(const std::string& Texto, const std::vector<TMarcadorVariavel>& marcadores,
                                   const std::function<TField*(size_t)>& campo)
{
    std::string texto = Texto, minusculo = LowerCase(Texto);
    for (size_t i = 0; i < marcadores.size(); ++i)
        trocarVariavel(texto, minusculo, marcadores[i].marcador, marcadores[i].minusculo, [&] { return campo(i); });
    return texto;
}

std::string ConverteTexto(const std::string& Texto, const TListaVariaveis& listaVariaveis,
                          const TContextoConstantes& contexto)
{
    return converteVariaveisLista(ConverteConstantes(Texto, contexto), listaVariaveis);
}

std::string ConverteTexto(const std::string& Texto, const TListaVariaveis& listaVariaveis)
{
    return ConverteTexto(Texto, listaVariaveis, contextoConstantes());
}

std::string ConverteVariaveis(const std::vector<std::string>& Variaveis, const std::vector<Variant>& Valores,
                              const std::string& Texto)
{
    std::string texto = Texto;
    for (size_t i = 0; i < Variaveis.size(); ++i)
        texto = substituir(texto, Variaveis[i], i < Valores.size() ? Valores[i].asString() : "");
    return texto;
}
