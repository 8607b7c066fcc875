/*
 * Decides whether an event counts for one person and one purpose, and whether that person is
 * handled by average alone. Both public methods store the purpose if one is given, load the
 * configuration once per object and then ask the purpose's switch; when the switch is off, they
 * answer before looking at the formula or the restrictions. With the switch on, an event needs the
 * exclusion formula to let the person through and, if the event is restricted, a matching position
 * or function. The loaded configuration, the current purpose and the last person read are kept
 * between calls.
 */
#include "uConfiguracoesSalarioVariavel.h"

#include "ADOQuery.h"
#include "AnalysisError.h"
#include "CalculoAdicionais.h"
#include "GeralEvaluate.h"
#include "Semantico.h"
#include "Texto.h"
#include "uExceptions.h"
#include "wDebugPortal.h"

TConfiguracoesSalarioVariavel::TConfiguracoesSalarioVariavel(TADOConnection& conexao, IFormulaContexto* contexto,
                                                             char aplicacao, int mes, int ano)
    : fConexao(conexao), fContexto(contexto), fAplicacao(aplicacao)
{
    const TCompetenciaCalculo competencia = competenciaCalculo(mes, ano);
    fMes = competencia.mes;
    fAno = competencia.ano;
}

TConfiguracoesSalarioVariavel::~TConfiguracoesSalarioVariavel() = default;

void TConfiguracoesSalarioVariavel::carregar()
{
    // The flag is set only at the end, so a query that throws leaves it false and the next call
    // loads everything again.
    if (fCarregado)
        return;
    TADOQuery config(&fConexao);
    config.setSQL("select cs.*, f.formula from fp_config_salario_variavel cs"
                  " left join formulas f on f.codigo = cs.codFormula order by cs.id");
    config.Open();
    // Only the first row by id is used. With no row, fConfig stays empty and aplicarFiltro answers
    // false for every purpose.
    if (!config.IsEmpty())
    {
        fConfig.emplace();
        for (int i = 0; i < config.FieldCount(); ++i)
            (*fConfig)[LowerCase(config.Fields(i).FieldName())] = config.Fields(i).AsString();
        fCodFormula = config.FieldByName("codFormula").AsString();
        fFormula = config.FieldByName("formula").AsString();
    }
    const auto restricoes = [this](const char* tabela, const char* coluna) {
        TADOQuery q(&fConexao);
        q.setSQL(std::string("select sv.idGrupoPagamento, sv.evento, r.") + coluna + " codigo from " + tabela +
                 " r left join fp_salario_variavel sv on sv.id = r.idSalarioVariavel");
        q.Open();
        std::vector<TRestricao> lista;
        for (q.First(); !q.Eof(); q.Next())
        {
            TRestricao r{TrimRight(q.FieldByName("evento").AsString()), TrimRight(q.FieldByName("codigo").AsString()),
                         std::nullopt};
            // A null group is kept as nullopt, which means that the restriction holds for any
            // payment group.
            if (!q.FieldByName("idGrupoPagamento").IsNull())
                r.grupo = q.FieldByName("idGrupoPagamento").AsInteger();
            lista.push_back(std::move(r));
        }
        return lista;
    };
    fCargos = restricoes("fp_salario_variavel_cargos", "codCargo");
    fFuncoes = restricoes("fp_salario_variavel_funcoes", "codFuncao");
    fCarregado = true;
}

void TConfiguracoesSalarioVariavel::carregarPessoa(int idPessoa)
{
    // The row is reused while the same person is asked for, so a change made to it in the database
    // meanwhile is not seen until another person is loaded.
    if (queryPessoas && fIdPessoa == idPessoa)
        return;
    queryPessoas = std::make_unique<TADOQuery>(&fConexao);
    queryPessoas->setSQL("select * from pessoas where id = :P0");
    queryPessoas->ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
    queryPessoas->Open();
    fIdPessoa = idPessoa;
}

bool TConfiguracoesSalarioVariavel::aplicarFiltro() const
{
    // Without a configuration or a purpose there is no filter. For calcularEvento that means the
    // event counts; for utilizarApenasMedia it means no.
    if (!fConfig || fAplicacao == 0)
        return false;
    const char* coluna = nullptr;
    switch (fAplicacao)
    {
    case '3':
        coluna = "aplica13salario";
        break;
    case 'F':
        coluna = "aplicaferias";
        break;
    case 'R':
        coluna = "aplicarescisao";
        break;
    case 'S':
        coluna = "aplicasalmaternidade";
        break;
    case 'T':
        coluna = "aplicaacidentetrabalho";
        break;
    default:
        return false;
    }
    // Keys were stored in lower case, so the column names above must be lower case too. A missing
    // column counts as switched off.
    const auto it = fConfig->find(coluna);
    return it != fConfig->end() && it->second == "1";
}

bool TConfiguracoesSalarioVariavel::permitido(const std::vector<TRestricao>& lista, const std::string& evento,
                                              const std::string& codigo, std::optional<long long> grupo)
{
    // A person without a code never matches, even against a restriction whose own code is empty.
    if (codigo.empty())
        return false;
    // A restriction with a group matches only a person of that group; one without a group matches
    // everybody. For a person in group 5, entries for group 5 or for none count, and an entry for
    // group 7 does not.
    for (bool porGrupo : {true, false})
        for (const TRestricao& r : lista)
            if (r.evento == evento && r.codigo == codigo && (porGrupo ? grupo && r.grupo == grupo : !r.grupo))
                return true;
    return false;
}

bool TConfiguracoesSalarioVariavel::validarFormula()
{
    if (Trim(fFormula).empty())
        return true;
    std::unique_ptr<TGeralEvaluate> eval;
    try
    {
        eval = compilarFormula<TGeralEvaluate>(fFormula, tfLogico, fContexto);
    }
    catch (const EAnalysisError& e)
    {
        const std::string mensagem = "A fórmula " + Trim(fCodFormula) +
                                     " da configuração do salário variável não pôde ser analisada: " + e.getMessage();
        getDebug().log(dpPortal, mensagem);
        throw EBaseException(mensagem);
    }
    try
    {
        // Needs carregarPessoa to have run, because queryPessoas is dereferenced here.
        eval->setCompetencia(fMes, fAno);
        eval->setColaborador(*queryPessoas);
        // The formula names the people to exclude.
        return !eval->evaluate().asBool();
    }
    catch (const std::exception&)
    {
        // A formula that parses but fails while being evaluated excludes the person, unlike one
        // that cannot be parsed, which raises.
        return false;
    }
}

bool TConfiguracoesSalarioVariavel::calcularEvento(int idPessoa, const std::string& eventoInformado, char aplicacao)
{
    // The purpose stays stored, so a later call that passes 0 uses it again.
    if (aplicacao != 0)
        fAplicacao = aplicacao;
    carregar();
    carregarPessoa(idPessoa);
    if (!aplicarFiltro())
        return true;
    const std::string evento = TrimRight(eventoInformado);
    std::optional<long long> grupo;
    std::string cargo, funcao;
    if (!queryPessoas->IsEmpty())
    {
        if (!queryPessoas->FieldByName("idGrupoPagamento").IsNull())
            grupo = queryPessoas->FieldByName("idGrupoPagamento").AsInteger();
        cargo = TrimRight(queryPessoas->FieldByName("codCargo").AsString());
        if (TField* f = queryPessoas->FindField("codFuncao"))
            funcao = TrimRight(f->AsString());
    }
    const auto restrito = [&](const std::vector<TRestricao>& lista) {
        for (const TRestricao& r : lista)
            if (r.evento == evento)
                return true;
        return false;
    };
    // An event found in neither list is open to everybody. Once it is in at least one list, a
    // match in either is enough.
    const bool livre = !restrito(fCargos) && !restrito(fFuncoes);
    // The formula comes first, so one that cannot be parsed raises even for a person whom the
    // restrictions would refuse.
    return validarFormula() &&
           (livre || permitido(fCargos, evento, cargo, grupo) || permitido(fFuncoes, evento, funcao, grupo));
}

bool TConfiguracoesSalarioVariavel::utilizarApenasMedia(int idPessoa, char aplicacao)
{
    if (aplicacao != 0)
        fAplicacao = aplicacao;
    carregar();
    if (!aplicarFiltro())
        return false;
    TADOQuery q(&fConexao);
    q.setSQL("select c.codCargo, f.codfuncao from pessoas p left join fp_cargos_media c on c.codCargo = p.codCargo"
             " left join fp_funcoes_media f on f.codFuncao = p.codFuncao where p.id = :P0");
    q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    // The left joins give a row for any existing person, so it is the non-null codes that tell
    // whether the position or the function is listed.
    return !q.IsEmpty() && (!q.FieldByName("codCargo").IsNull() || !q.FieldByName("codfuncao").IsNull());
}
