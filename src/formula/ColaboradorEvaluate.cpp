/*
 * Feeds formulas about one employee's pay. loadDefs registers the names a formula can use and
 * keeps pointers to their variables and objects; the setters write through those pointers, so it
 * has to run before them. loadVariaveisAutomaticamente then reads the employee's row, moves the
 * payment group and union objects to the matching rows and derives the monthly, hourly and daily
 * salary. Payroll history and fixed events are looked up later, when a formula calls for them.
 * Loaded tables stay with the evaluator, so a further employee costs a repositioning and not a
 * reload.
 */
#include "ColaboradorEvaluate.h"

#include "DataSet.h"
#include "Texto.h"
#include "funcoes.h"
#include "uExceptions.h"

#include <algorithm>

// The list is built on the first call and shared by reference afterwards. loadDefs turns its
// entries into text columns of the group object and loadGrupoPagamento into pivot columns, so a
// new key added here reaches both without further changes.
const std::vector<std::string>& camposGrupoPagamento()
{
    static const std::vector<std::string> campos = {
        "adiant_Desconto",
        "adiant_Provento",
        "adiant13_Provento",
        "adiant13_Desconto",
        "arred_Desconto",
        "arred_Provento",
        "contribSindical_Evento",
        "emprestimo_Desconto",
        "emprestimo_Provento",
        "irrf_Decimo",
        "irrf_Evento",
        "irrf_Ferias",
        "irrf_pl",
        "irrf_royalties",
        "evento_adicionalFerias",
        "evento_adicionalFerInd",
        "evento_atestadoMedico",
        "evento_avisoPrevioInd",
        "evento_avisoPrevioTrab",
        "evento_decimo",
        "evento_decimoIndenizado",
        "evento_decimoProporcional",
        "evento_descontoAvisoPrevio",
        "evento_descontoSestSenat",
        "evento_descontoDsrFalta",
        "evento_difSalMaternidade",
        "evento_ferias",
        "evento_feriasIndenizadas",
        "evento_feriasProporcionais",
        "evento_indenizacao479",
        "evento_descontoArt480",
        "evento_feriasAvisoPrevInd",
        "evento_adicionalFeriasAvisoPrevInd",
        "evento_licencaRemunerada",
        "evento_pis",
        "evento_SalarioFamilia",
        "evento_AbonoFamilia",
        "evento_SalarioHorista",
        "evento_SalarioMaternidade",
        "evento_SalarioMensalista",
        "evento_SalarioAprendizagem",
        "evento_saldoSalario",
        "evento_ValeRefeicao",
        "evento_ValeTransporte",
        "ferias_adiant_adc_ferias",
        "ferias_desc_adiant_adc_ferias",
        "ferias_abonoPecuniario",
        "ferias_adicionalAbono",
        "ferias_difAbonoPecuniario",
        "ferias_difAdicionalAbono",
        "ferias_Diferenca",
        "ferias_DiferencaAdicional",
        "ferias_DiferencaIrrf",
        "ferias_DiferencaInss",
        "evento_dobro_ferias",
        "ferias_dobro_abonoPecuniario",
        "evento_dobro_adicionalferias",
        "ferias_dobro_adicionalabono",
        "ferias_Liquido",
        "ferias_prox_mes",
        "ferias_adc_prox_mes",
        "ferias_inss_prox_mes",
        "ferias_ant_mes",
        "ferias_adc_ant_mes",
        "ferias_inss_ant_mes",
        "prevSocial_Decimo",
        "prevSocial_Evento",
        "prevSocial_Ferias",
        "prevPropria_Evento",
        "prevPropria_Decimo",
        "prevPropria_Ferias",
        "rescisao_Liquido",
        "terminoContrato_liquido",
        "prov_Ferias_Mes",
        "prov_Ferias_Saldo",
        "prov_Ferias_Estorno",
        "prov_Ferias_Baixa",
        "prov_Decimo_Mes",
        "prov_Decimo_Saldo",
        "prov_Decimo_Estorno",
        "prov_Decimo_Baixa",
        "prov_Prev_Fer_Mes",
        "prov_Prev_Fer_Saldo",
        "prov_Prev_Fer_Estorno",
        "prov_Prev_Fer_Baixa",
        "prov_Prev_Dec_Mes",
        "prov_Prev_Dec_Saldo",
        "prov_Prev_Dec_Estorno",
        "prov_Prev_Dec_Baixa",
        "prov_FGTS_Fer_Mes",
        "prov_FGTS_Fer_Saldo",
        "prov_FGTS_Fer_Estorno",
        "prov_FGTS_Fer_Baixa",
        "prov_FGTS_Dec_Mes",
        "prov_FGTS_Dec_Saldo",
        "prov_FGTS_Dec_Estorno",
        "prov_FGTS_Dec_Baixa",
        "prov_PrevPropria_Fer_Mes",
        "prov_PrevPropria_Fer_Saldo",
        "prov_PrevPropria_Fer_Estorno",
        "prov_PrevPropria_Fer_Baixa",
        "prov_PrevPropria_Dec_Mes",
        "prov_PrevPropria_Dec_Saldo",
        "prov_PrevPropria_Dec_Estorno",
        "prov_PrevPropria_Dec_Baixa",
        "prov_Pis_Fer_Mes",
        "prov_Pis_Fer_Saldo",
        "prov_Pis_Fer_Estorno",
        "prov_Pis_Fer_Baixa",
        "prov_Pis_Dec_Mes",
        "prov_Pis_Dec_Saldo",
        "prov_Pis_Dec_Estorno",
        "prov_Pis_Dec_Baixa",
        "evento_decimoComplementar",
        "evento_iss",
        "res_ferias_dobro",
        "res_ferias_adc_dobro",
        "evento_indAdicional7238",
        "feriasColetivas_saldo",
        "feriasColetivas_adicional",
        "evento_pensaoAdiant",
        "evento_pensaoAdiant13",
        "evento_recessoIndenizado",
        "evento_recesso",
        "recesso_liquido",
        "recesso_prox_mes",
        "recesso_ant_mes",
        "evento_decimo_compensacao_sal_val",
        "pensao_desctoLiquidoFerias",
        "pensao_desctoLiquidoRescisao",
        "evento_decimo_maternidade",
        "evento_decimo_maternidade_prop",
        "evento_decimo_ind_maternidade",
        "ferias_inss_desc_maior",
        "ferias_inss_dev_desc_maior",
        "prov_Ac_Fer_Mes",
        "prov_Ac_Fer_Saldo",
        "prov_Ac_Fer_Estorno",
        "prov_Ac_Fer_Baixa",
        "ferias_acordo_coletivo",
        "evento_adicionalFeriasProporcional",
        "rescisao_Ferias_Acordo_Coletivo",
        "evento_descontoSenat",
        "evento_complementodecimo",
        "antecipacaoMultaFGTS",
        "ajudaCompensatoriaMP936",
        "auxilioDoencaMP936",
        "indenizacaoCompensatoriaMP936",
        "inativo",
        "retencaoPagtoParcial",
        "evento_atestMedSup15dias",
        "irrf_Ferias_Folha",
        "irrf_rra",
        "ferias_prov_descontos",
        "ferias_ressarcimento",
        "adiant_prov_descontos",
    };
    return campos;
}

namespace
{
// Tells whether a column name collides with an event key, ignoring case. loadGrupoPagamento uses
// it to leave such a column out of the copied ones, since the pivot adds a column of that name
// itself.
bool chaveGrupoPagamento(const std::string& nome)
{
    const std::string minusculo = LowerCase(nome);
    const auto& campos = camposGrupoPagamento();
    return std::any_of(campos.begin(), campos.end(), [&](const std::string& c) { return LowerCase(c) == minusculo; });
}

// A quotient rounded to cents; 0 when it cannot be taken (no hours, no days).
Currency dividido(Currency valor, Currency divisor)
{
    if (divisor == Currency())
        return Currency();
    // For example 2200.00 over 220 hours gives 10.00, and 1000.00 over 30 days gives 33.33.
    return RoundValue(valor / divisor, 2);
}

// A missing figure in the employee's row counts as zero, so an unfilled workload or salary does
// not stop the load.
Currency decimal(const Variant& v)
{
    return v.isNullOrEmpty() ? Currency() : v.asCurrency();
}
} // namespace

// An explicit `folha` wins; otherwise the cast asks whether the general context serves the payroll
// tables too. The outcome may be null, which folha() reports at the first use and not here.
TColaboradorEvaluate::TColaboradorEvaluate(std::uint16_t expectedResultType, IFormulaContexto* contexto,
                                           IFolhaContexto* folha)
    : TGeralEvaluate(expectedResultType, contexto), fFolha(folha ? folha : dynamic_cast<IFolhaContexto*>(contexto))
{
}

// Defined here because the header forward-declares TDataSet, and destroying the unique_ptr members
// needs the complete type.
TColaboradorEvaluate::~TColaboradorEvaluate() = default;

// The inherited definitions go in first. The pointers kept from addVariable and addObject remain
// valid as more names are added, because each variable and object has its own heap allocation.
void TColaboradorEvaluate::loadDefs()
{
    TGeralEvaluate::loadDefs();
    // Until a setter runs, a figure reads as integer zero; addVariable stores the starting value
    // without comparing it with the declared type.
    const Variant zero = int64_t{0};
    fValor = addVariable("valorinformado", tfDecimal, zero);
    fSalarioMinimo = addVariable("salariominimo", tfDecimal, zero);
    fPisoSalarial = addVariable("pisosalarial", tfDecimal, zero);
    fSalarioMes = addVariable("salariomes", tfDecimal, zero);
    fSalarioHora = addVariable("salariohora", tfDecimal, zero);
    fSalarioDia = addVariable("salariodia", tfDecimal, zero);
    fRemuneracaoVariavel = addVariable("remuneracaovariavel", tfDecimal, zero);
    fRemuneracaoBaseCalculo = addVariable("remuneracaobasecalculo", tfDecimal, zero);
    fHorasMes = addVariable("horasmes", tfDecimal, zero);
    fHorasSemana = addVariable("horassemana", tfDecimal, zero);
    fHorasDsr = addVariable("horasdsr", tfDecimal, zero);
    fFinalidadeCalculo = addVariable("finalidadecalculo", tfTexto, std::string());
    // The arguments are a comma-separated list of event codes, then first year, first month, last
    // year and last month, in the order valorFicha reads them.
    addFunction("valorficha", tfDecimal, 5, {tfTexto, tfInteiro, tfInteiro, tfInteiro, tfInteiro},
                [this](const TParamList& p) { return valorFicha(p); });
    addFunction("valorfixogeral", tfDecimal, 1, {tfTexto}, [this](const TParamList& p) { return valorFixoGeral(p); });
    fDiasServicoMes = addVariable("diasServicoMes", tfDecimal, zero);

    // The table describes which columns a formula may name and their types; the row itself arrives
    // later through `query`. With no row bound, a field reads as the empty value of its column
    // type.
    fObjGrupoPagamento = &addObject("grupopagamento");
    fObjGrupoPagamento->table = tabelaFormula("fp_grupos_pagamento");
    fObjGrupoPagamento->table.nome = "fp_grupos_pagamento";
    // The event keys are no columns of the table: they read as texts, empty where the group assigns no event.
    for (const std::string& chave : camposGrupoPagamento())
        fObjGrupoPagamento->table.colunas[LowerCase(chave)] = TTipoCampoFormula::texto;
    fObjSindicatos = &addObject("sindicato");
    fObjSindicatos->table = tabelaFormula("sindicatos");
    fObjSindicatos->table.nome = "sindicatos";
}

// The missing context is reported on use, so an evaluator without payroll tables can still be
// built and given its definitions.
IFolhaContexto& TColaboradorEvaluate::folha()
{
    if (!fFolha)
        throw EBaseException("As tabelas da folha não estão disponíveis para esta avaliação de fórmula.");
    return *fFolha;
}

// The id comes from the row currently bound to the employee object, so valorficha and
// valorfixogeral follow the employee when that row changes. Without a bound row there is nobody to
// look up, hence the exception.
int64_t TColaboradorEvaluate::idColaborador()
{
    if (!fColaboradores->query)
        throw EBaseException("Objeto colaboradores não definido para avaliação");
    return fColaboradores->query->valor("id").asInteger();
}

// Like the other setters, it stores straight into the variable without the type check that
// assignments inside a formula go through. loadDefs must have run, as the pointer is null before.
void TColaboradorEvaluate::setValor(Currency valor)
{
    fValor->value = valor;
}

// The base is the first argument and the variable part the second; both are Currency, so swapped
// arguments would compile unnoticed.
void TColaboradorEvaluate::setRemuneracaoVariavel(Currency remuneracaoBaseCalculo, Currency remuneracaoVariavel)
{
    fRemuneracaoBaseCalculo->value = remuneracaoBaseCalculo;
    fRemuneracaoVariavel->value = remuneracaoVariavel;
}

// The text is kept exactly as given, including its case, so a formula compares against the
// caller's spelling.
void TColaboradorEvaluate::setFinalidadeCalculo(const std::string& finalidade)
{
    fFinalidadeCalculo->value = finalidade;
}
// The automatic load in this class leaves this value alone, and evaluate resets just the result
// and the variables the formula declared. It therefore carries over to the next employee until it
// is set again.
void TColaboradorEvaluate::setDiasServicoMes(Currency diasServicoMes)
{
    fDiasServicoMes->value = diasServicoMes;
}
void TColaboradorEvaluate::setSalarioMes(Currency v)
{
    fSalarioMes->value = v;
}
void TColaboradorEvaluate::setSalarioHora(Currency v)
{
    fSalarioHora->value = v;
}
void TColaboradorEvaluate::setSalarioDia(Currency v)
{
    fSalarioDia->value = v;
}
void TColaboradorEvaluate::setSalarioMinimo(Currency v)
{
    fSalarioMinimo->value = v;
}
void TColaboradorEvaluate::setPisoSalarial(Currency v)
{
    fPisoSalarial->value = v;
}
void TColaboradorEvaluate::setHorasMes(Currency v)
{
    fHorasMes->value = v;
}
void TColaboradorEvaluate::setHorasSemana(Currency v)
{
    fHorasSemana->value = v;
}
void TColaboradorEvaluate::setHorasDsr(Currency v)
{
    fHorasDsr->value = v;
}

// Only the address is kept, so the data set must outlive its use here. Its presence also makes
// loadGrupoPagamento skip its own load, and posicionar later moves its cursor to the employee's
// group.
void TColaboradorEvaluate::setGrupoPagamento(TDataSet& dados)
{
    fGrupoPagamento = &dados;
    fObjGrupoPagamento->query = adaptar(*fObjGrupoPagamento, dados);
}

// Follows the same ownership rule as setGrupoPagamento: the caller keeps the data set alive, and
// loadSindicatos then loads nothing.
void TColaboradorEvaluate::setSindicato(TDataSet& dados)
{
    fSindicatos = &dados;
    fObjSindicatos->query = adaptar(*fObjSindicatos, dados);
}

void TColaboradorEvaluate::loadSindicatos()
{
    // The pointer is set either by the caller or by an earlier load, and in both cases the tables
    // are not read again.
    if (fSindicatos)
        return;
    // Ownership goes to the member before the binding, because setSindicato retains a plain
    // pointer to the data set.
    fSindicatosProprio = folha().sindicatos();
    setSindicato(*fSindicatosProprio);
}

// Turns the event assignments, stored as one row per group and key, into columns. A row with group
// 7, key "evento_ferias" and event "0101" ends up as "0101" in column evento_ferias of group 7's
// row.
void TColaboradorEvaluate::loadGrupoPagamento()
{
    if (fGrupoPagamento)
        return;
    std::unique_ptr<TDataSet> grupos = folha().gruposPagamento();
    std::unique_ptr<TDataSet> eventos = folha().eventosGruposPagamento();

    // One row per group: its own columns, then one text column per event key holding the event assigned to it.
    auto pivot = std::make_unique<TDataSet>();
    // Entry k holds the source index of pivot column k. With source columns id, irrf_Evento,
    // descricao it becomes {0, 2}, so pivot column 1 is filled from source column 2. This holds
    // because the copied columns are defined before the event keys.
    std::vector<int> copiados;
    for (int i = 0; i < grupos->FieldCount(); ++i)
    {
        const TField& f = grupos->Fields(i);
        if (chaveGrupoPagamento(f.FieldName()))
            continue;
        TFieldDef def = f.definicao();
        pivot->addFieldDef(def.nome, def.tipo, def.tamanho);
        copiados.push_back(i);
    }
    for (const std::string& chave : camposGrupoPagamento())
        pivot->addFieldDef(chave, TFieldType::ftString, 4);
    // The field definitions must be complete by now, since the data set is created from them.
    pivot->CreateDataSet();

    for (grupos->First(); !grupos->Eof(); grupos->Next())
    {
        pivot->Append();
        for (size_t k = 0; k < copiados.size(); ++k)
            pivot->Fields(static_cast<int>(k)).setValue(grupos->Fields(copiados[k]).Value());
        const int64_t id = grupos->FieldByName("id").AsInteger();
        // The event set is rewound and scanned whole for each group, so the work grows with groups
        // times events.
        for (eventos->First(); !eventos->Eof(); eventos->Next())
        {
            TField& grupo = eventos->FieldByName("idGrupoPagamento");
            const std::string evento = eventos->FieldByName("evento").AsString();
            // Rows without a group or with a blank code leave the column unassigned. Trim serves
            // the test alone: a code is stored as read. If a group has two rows for one key, the
            // later one read overwrites the earlier.
            if (grupo.IsNull() || grupo.AsInteger() != id || Trim(evento).empty())
                continue;
            // A key that names no column of the group is ignored.
            if (TField* campo = pivot->FindField(eventos->FieldByName("chave").AsString()))
                campo->setAsString(evento);
        }
        pivot->Post();
    }
    // Reached after the whole pivot is built, so an exception on the way leaves no half-filled
    // table bound and the next call loads again.
    fGrupoPagamentoProprio = std::move(pivot);
    setGrupoPagamento(*fGrupoPagamentoProprio);
}

void TColaboradorEvaluate::posicionar(TObjectSupport& objeto, TDataSet* dados, const Variant& id)
{
    // A person without a group or union reads none, never the previous person's.
    if (!dados || id.isNullOrEmpty() || !dados->Locate("id", Variant(id.asInteger())))
    {
        objeto.query = nullptr;
        return;
    }
    objeto.query = adaptar(objeto, *dados);
}

// The order matters: tables are loaded before positioning, the minimum wage is set before the
// floor wage that falls back on it, and the group row is bound before the daily salary reads its
// setting.
void TColaboradorEvaluate::loadVariaveisAutomaticamente()
{
    loadSindicatos();
    loadGrupoPagamento();
    if (!fColaboradores->query)
        throw EBaseException("Objeto colaboradores não definido para avaliação");
    IDadosFormula& pessoa = *fColaboradores->query;
    const Currency remuneracao = decimal(pessoa.valor("remuneracao"));
    const Currency chMensal = decimal(pessoa.valor("ch_mensal"));
    setHorasMes(chMensal);
    setHorasSemana(decimal(pessoa.valor("ch_semanal")));
    setHorasDsr(decimal(pessoa.valor("ch_dsr")));

    const int ano = static_cast<int>(fCompetenciaAno->value.asInteger());
    const int mes = static_cast<int>(fCompetenciaMes->value.asInteger());
    // When no minimum wage is known for that year and month, the variable keeps its present value,
    // zero at the start, and the floor wage below may fall back on that.
    if (const std::optional<Currency> minimo = folha().salarioMinimo(ano, mes))
        setSalarioMinimo(*minimo);

    // Repeated for each load, because the tables stay while the employee changes.
    posicionar(*fObjGrupoPagamento, fGrupoPagamento, pessoa.valor("idGrupoPagamento"));
    posicionar(*fObjSindicatos, fSindicatos, pessoa.valor("idSindicato"));

    const Variant piso = fObjSindicatos->query ? fObjSindicatos->query->valor("pisoSalarial") : Variant::Null();
    // The union's floor wins when it has one; no union row, or a null or empty floor, gives the
    // minimum wage instead.
    setPisoSalarial(piso.isNullOrEmpty() ? decimal(fSalarioMinimo->value) : piso.asCurrency());

    const std::string tipoSalario = pessoa.valor("tipoSalario").asString();
    if (tipoSalario == "1")
    {
        // Type "1" holds an hourly rate: 10.00 with 220 monthly hours gives a monthly salary of
        // 2200.00.
        setSalarioHora(remuneracao);
        setSalarioMes(remuneracao * chMensal);
    }
    else if (tipoSalario == "2")
    {
        // Zeros are written explicitly, as the variables may still hold the previous employee's
        // figures.
        setSalarioHora(Currency());
        setSalarioMes(Currency());
    }
    else
    {
        // Other types, including an empty one, hold a monthly amount, and the hourly rate is
        // derived: 2200.00 over 220 hours is 10.00, or 0 when the monthly hours are missing.
        setSalarioMes(remuneracao);
        setSalarioHora(dividido(remuneracao, chMensal));
    }

    // Thirty days apply just when the group's setting is "0". An employee without a group gets the
    // calendar length of the month.
    bool trintaDias = false;
    if (fObjGrupoPagamento->query)
        trintaDias = fObjGrupoPagamento->query->valor("salarioProporcionalDiasMes").asString() == "0";
    // A monthly 3100.00 in a month of 31 days gives 100.00 a day, while the fixed 30 days give
    // 103.33.
    const int dias = trintaDias ? 30 : DaysInAMonth(ano, mes);
    setSalarioDia(dividido(remuneracao, Currency(dias)));
}

// Adds nothing by default. An override receives the filter with person, events and period already
// filled, and whatever it changes takes effect before the empty-list test in valorFicha.
void TColaboradorEvaluate::adicionaCondicoesBuilderValorFicha(TFiltroValorFicha&) {}

Variant TColaboradorEvaluate::valorFicha(const TParamList& p)
{
    TFiltroValorFicha filtro;
    filtro.idPessoa = idColaborador();
    // Codes are split at commas as written: a blank after a comma stays part of the next code.
    const std::string lista = p[0].asString();
    size_t inicio = 0;
    // For "101,205" the first comma is at 3, giving "101" and a new start of 4; the second search
    // finds none, so the piece runs to 7, giving "205", and the start of 8 ends the loop.
    while (inicio <= lista.size())
    {
        const size_t virgula = std::min(lista.find(',', inicio), lista.size());
        // Empty pieces are dropped, so "101,,205" and a trailing comma add no blank code.
        if (virgula > inicio)
            filtro.eventos.push_back(lista.substr(inicio, virgula - inicio));
        inicio = virgula + 1;
    }
    filtro.anoInicial = static_cast<int>(p[1].asInteger());
    filtro.mesInicial = static_cast<int>(p[2].asInteger());
    filtro.anoFinal = static_cast<int>(p[3].asInteger());
    filtro.mesFinal = static_cast<int>(p[4].asInteger());
    adicionaCondicoesBuilderValorFicha(filtro);
    // Without event codes the sum is 0, and the payroll tables are not asked at all.
    if (filtro.eventos.empty())
        return Currency();
    return folha().valorFicha(filtro);
}

Variant TColaboradorEvaluate::valorFixoGeral(const TParamList& p)
{
    // Loaded at the first call and then kept, so formulas that do not use fixed events never pay
    // for it. The set is searched by person, and so it serves later employees too.
    if (!fFixoGeral)
        fFixoGeral = folha().eventosFixos();
    // Both fields must match, in the order named. The value comes from the one row Locate stops at
    // and is not a sum over several rows.
    if (fFixoGeral->Locate("idPessoa;evento", {Variant(idColaborador()), Variant(p[0].asString())}))
        return fFixoGeral->FieldByName("valor").AsCurrency();
    return int64_t{0};
}
