#include "uMetas.h"

#include "CustomQuery.h"
#include "DataDigitada.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "Texto.h"

#include <algorithm>

namespace
{
// The goals aimed at a member of the manager's teams, as the list reads them: the members with a goal.
const char* const kMembrosComMeta = "select distinct x.id from equipes_v x left join gpe_metas w on w.idPessoaMeta = "
                                    "x.id where x.idGestor = :gestor and w.idPessoaMeta is not null";

bool vazio(const std::string& texto)
{
    return Trim(texto).empty();
}
} // namespace

bool lerValorMeta(const std::string& texto, Currency& valor)
{
    const std::string s = StringReplace(Trim(texto), ".", "", true);
    if (s.empty() || s.find_first_not_of("0123456789,-") != std::string::npos)
        return false;
    return TryStrToCurr(s, valor);
}

std::unique_ptr<TExADOQuery> consultarMetasGestor(int32_t idGestor, const std::string& status,
                                                  std::unique_ptr<TExADOQuery> anterior)
{
    if (anterior)
    {
        anterior->Close();
        anterior->ParamByName("status").setValue(Variant(status));
        anterior->ParamByName("gestor").setValue(Variant(idGestor));
        anterior->Open();
        return anterior;
    }
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL(std::string("select m.ID, m.nome, m.codIndicador, m.descricao, m.dataInicial, m.dataFinal, "
                          "m.idResponsavelMeta, m.valorMeta, m.valorAferido, m.dataValorAferido, "
                          "m.idResponsavelAfericao, m.status, m.tipoAbrangencia, h.nome as nomeHierarquia, "
                          "d.nome as nomeDepartamento, p.nome as nomeColaborador, g.nome as nomeEquipe, "
                          "c.nome as nomeCargo, m.codHierarquiaMeta, m.codDepartamentoMeta, m.idEquipe, "
                          "m.idPessoaMeta from gpe_metas m "
                          "left join hierarquias h on m.codHierarquiaMeta = h.codigo "
                          "left join departamentos d on m.codDepartamentoMeta = d.codigo "
                          "left join cargos c on m.codCargoMeta = c.codigo "
                          "left join gpe_equipes g on m.idEquipe = g.id "
                          "left join pessoas p on m.idPessoaMeta = p.id "
                          "where (m.status = :status and m.idResponsavelMeta = :gestor) or (m.idPessoaMeta in (") +
              kMembrosComMeta + ") and m.status = :status) order by m.dataFinal desc");
    q->ParamByName("status").setValue(Variant(status));
    q->ParamByName("gestor").setValue(Variant(idGestor));
    q->Open();
    for (const char* campo : {"valorAferido", "valorMeta"})
        q->FieldByName(campo).DisplayFormat = "###,###,##0.00";
    return q;
}

bool metaDoGestor(int32_t idGestor, int32_t idMeta)
{
    if (idGestor <= 0 || idMeta <= 0)
        return false;
    TExADOQuery q;
    q.setSQL(std::string("select 1 from gpe_metas m where m.id = :id and (m.idResponsavelMeta = :gestor or "
                         "m.idPessoaMeta in (") +
             kMembrosComMeta + "))");
    q.ParamByName("id").setValue(Variant(idMeta));
    q.ParamByName("gestor").setValue(Variant(idGestor));
    q.Open();
    return !q.IsEmpty();
}

TFaixasIndicadores::TFaixasIndicadores() = default;
TFaixasIndicadores::~TFaixasIndicadores() = default;

void TFaixasIndicadores::carregar(const std::vector<std::string>& codigos)
{
    std::vector<std::string> novos;
    for (const std::string& c : codigos)
        if (!c.empty() && !fIndicadores.contains(c) && std::find(novos.begin(), novos.end(), c) == novos.end())
            novos.push_back(c);
    if (novos.empty())
        return;
    std::string lista;
    for (size_t i = 0; i < novos.size(); ++i)
        lista += (i ? ", :c" : ":c") + std::to_string(i);
    TExADOQuery q;
    q.setSQL("select i.codigo as codIndicador, i.tipoIndicador, i.valorReferencia, p.id, p.nome, p.codfaixa, "
             "p.percInicio, p.percFim, p.nota from gpe_indicadores i left join gpe_faixas h on i.codFaixa = h.codigo "
             "left join gpe_faixas_valores p on h.codigo = p.codFaixa where i.codigo in (" +
             lista + ")");
    for (size_t i = 0; i < novos.size(); ++i)
        q.ParamByName("c" + std::to_string(i)).setValue(Variant(novos[i]));
    q.Open();
    for (const std::string& c : novos)
    {
        TIndicador& ind = fIndicadores[c];
        ind.faixas = std::make_unique<TDataSet>();
        ind.faixas->addFieldDef("id", TFieldType::ftInteger);
        ind.faixas->addFieldDef("nome", TFieldType::ftString, 50);
        ind.faixas->addFieldDef("codfaixa", TFieldType::ftString, 4);
        for (const char* f : {"percInicio", "percFim", "nota"})
            ind.faixas->addFieldDef(f, TFieldType::ftCurrency);
        ind.faixas->CreateDataSet();
    }
    for (q.First(); !q.Eof(); q.Next())
    {
        TIndicador& ind = fIndicadores[q.FieldByName("codIndicador").AsString()];
        if (!ind.faixas)
            continue;
        const std::string tipo = q.FieldByName("tipoIndicador").AsString();
        ind.tipo = tipo == "P" ? tbTipoProgressivo : tipo == "R" ? tbTipoRegressivo : tbIndefinido;
        ind.referencia = q.FieldByName("valorReferencia").AsCurrency();
        if (q.FieldByName("id").IsNull())
            continue;
        ind.faixas->Append();
        for (const char* f : {"id", "nome", "codfaixa", "percInicio", "percFim", "nota"})
            ind.faixas->FieldByName(f).setValue(q.FieldByName(f).Value());
        ind.faixas->Post();
    }
}

std::string TFaixasIndicadores::resultado(const std::string& codIndicador, Currency valorMeta, Currency valorAferido)
{
    auto it = fIndicadores.find(codIndicador);
    if (it == fIndicadores.end())
    {
        TDataSet nenhuma;
        nenhuma.addFieldDef("percInicio", TFieldType::ftCurrency);
        nenhuma.addFieldDef("percFim", TFieldType::ftCurrency);
        nenhuma.addFieldDef("nome", TFieldType::ftString, 50);
        nenhuma.CreateDataSet();
        return textoResultadoMeta(tbIndefinido, Currency(), valorMeta, valorAferido, nenhuma);
    }
    return textoResultadoMeta(it->second.tipo, it->second.referencia, valorMeta, valorAferido, *it->second.faixas);
}

namespace
{
// Block A, the planned fields.
std::string blocoPlanejado(const TCamposMeta& c, TDateTime& inicio)
{
    if (c.status < 0)
        return "Meta não informada.";
    if (!c.indicadorSelecionado)
        return "Indicador não informado.";
    if (vazio(c.dataInicial))
        return "Data inicial não informada.";
    const TDataDigitada ini = lerDataDigitada(c.dataInicial);
    if (!ini.valida())
        return "Data inicial inválida: " + ini.texto + ".";
    if (vazio(c.dataFinal))
        return "Data Final não informada.";
    const TDataDigitada fim = lerDataDigitada(c.dataFinal);
    if (!fim.valida())
        return "Data final inválida: " + fim.texto + ".";
    if (fim.data < ini.data)
        return "Data final não pode ser menor que a data inicial.";
    // A goal is measured within a plan's horizon; a span of a century is a slip of the keyboard, not a goal.
    if (fim.data >= IncYear(ini.data, kAnosMaximosMeta))
        return "O período da meta não pode passar de 5 anos.";
    // A goal is planned and measured while it still counts: one that ended years ago is a date typed wrong.
    if (const TDateTime limite = IncYear(DateOf(c.hoje), -kAnosMaximosMeta); fim.data < limite)
        return "Data final não pode ser anterior a " + FormatDateTime("dd/mm/yyyy", limite) +
               ": a meta não pode ter terminado há mais de 5 anos.";
    if (vazio(c.abrangenciaEscolhida))
        return "Abrangência não informada.";
    if (vazio(c.valorMeta))
        return "Valor da meta não informada.";
    Currency valor;
    if (!lerValorMeta(c.valorMeta, valor))
        return "Valor da meta inválido: " + Trim(c.valorMeta) + ".";
    if (valor <= Currency() && c.tipoIndicador == tbTipoProgressivo)
        return "Valor de meta informado não pode ser igual ou menor que zero";
    if (valor < Currency())
        return "Valor de meta informado não pode ser negativo";
    if (valor > kValorMaximoMeta)
        return "Valor de meta superior ao permitido";
    inicio = ini.data;
    return {};
}

std::string dataAfericao(const TCamposMeta& c, TDateTime inicio, bool salvar, bool soData)
{
    if (vazio(c.dataAfericao))
        return "Data da aferição não informada.";
    if (soData)
        return {};
    const TDataDigitada data = lerDataDigitada(c.dataAfericao);
    if (!data.valida())
        return "Data da aferição inválida: " + data.texto + ".";
    if (data.data < inicio)
        return salvar ? "Data da aferição não pode ser menor que a data inicial da meta."
                      : "Data da aferição não pode ser menor que a data inical da meta.";
    return {};
}

// Block M, the measurement (after its date).
std::string blocoAfericao(const TCamposMeta& c)
{
    if (vazio(c.valorAferido))
        return "Valor aferido não informado.";
    Currency valor;
    if (!lerValorMeta(c.valorAferido, valor))
        return "Valor aferido inválido: " + Trim(c.valorAferido) + ".";
    if (valor < Currency())
        return "Valor atingido não pode ser negativo";
    if (valor > kValorMaximoMeta)
        return "Valor atingido superior ao permitido";
    if (c.tipoIndicador == tbTipoRegressivo && valor > c.valorReferencia)
        return "Valor aferido não pode ser maior que o valor da meta.(Valor referência)";
    return {};
}

// Block F.
std::string blocoFinal(const TCamposMeta& c)
{
    if (c.abrangencia == 4 && c.codigoAbrangencia == std::to_string(c.idGestor))
        return "Colaborador aferido não pode ser igual ao gestor da meta";
    return {};
}
} // namespace

std::string validarStatusMeta(const TCamposMeta& campos, int status, bool salvar)
{
    if (!salvar && status == smPlanejado)
        return {};
    TDateTime inicio;
    std::string erro = blocoPlanejado(campos, inicio);
    if (!erro.empty())
        return erro;
    // The measurement: the change to "Aferido" skips it; saving a planned goal asks for its date only.
    const bool medir = salvar || status == smFechado;
    if (medir)
    {
        const bool soData = salvar && status == smPlanejado;
        erro = dataAfericao(campos, inicio, salvar, soData);
        if (erro.empty() && !soData)
            erro = blocoAfericao(campos);
        if (!erro.empty())
            return erro;
    }
    return blocoFinal(campos);
}
