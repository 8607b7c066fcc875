#include "uConsultaReciboFerias.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CalculoAvosFerias.h"
#include "CalculoSalarioVariavel.h"
#include "Constantes.h"
#include "Formatacao.h"
#include "FormulaBanco.h"
#include "FuncoesFolha.h"
#include "LarguraTexto.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Transacao.h"
#include "Util.h"
#include "funcoes.h"
#include "uCompetencia.h"
#include "uHierarquia.h"

#include <algorithm>

namespace
{
// The payroll's total events of a vacation: earnings, deductions and net.
constexpr const char* EVENTOS_TOTAIS = "PROV,DESC,TLIQ";

// Columns of the person, the employer, the department, position and function, the dependants, the bank and the
// cost centres, shared by both receipt queries.
constexpr const char* CAMPOS_PESSOA = "p.nome, p.codigo, p.dataadmissao, p.codDepartamento, p.codCargo, p.CodFuncao, ";
constexpr const char* CAMPOS_PESSOA_RESTO =
    "p.cpf, p.pis, p.ctps_numero, p.ctps_serie, p.ctps_uf, p.remuneracao contratual, p.codHierarquia, "
    "p.contaCorrente_Numero, p.contaCorrente_DV, p.contaCorrente_Tipo, h.nome nomeHierarquia, h.tipoInscricao, "
    "h.numInscricao, h.end_logradouro end_rua_hierarq, h.end_numero end_numero_hierarq, h.end_bairro "
    "end_bairro_hierar, h.end_cidade end_cidade_hierarq, h.end_uf end_uf_hierarq, h.end_cep end_cep_hierarq, "
    "p.codDepartamento departamento, d.nome nomedepartamento, c.nome nomecargo, u.nome nomefuncao, "
    "coalesce(u.codCbo, c.codcbo) codCbo, x.dependentesIR, n.codBanco bancoNumero, n.codigo AgenciaNumero, "
    "n.digitoVerificador digitoAgencia, b.digitoVerificador bancoDigito, p.codCentroCusto ccColaborador, cc.nome "
    "nomeCCColaborador, d.codCentroCusto ccDeptoColaborador, cd.nome nomeCCDeptoColaborador";

std::string brancos(size_t n)
{
    return "'" + std::string(n, ' ') + "'";
}

int inteiro(const std::string& texto)
{
    return static_cast<int>(StrToIntDef(Trim(texto), 0));
}

// Copies the definitions and the rows of a query into an in-memory dataset.
void copiarDataSet(TDataSet& origem, TDataSet& destino)
{
    destino.Close();
    destino.FieldDefs().clear();
    for (int i = 0; i < origem.FieldCount(); ++i)
    {
        const TFieldDef& d = origem.Fields(i).definicao();
        destino.addFieldDef(d.nome, d.tipo, d.tamanho, false);
    }
    destino.CreateDataSet();
    for (origem.First(); !origem.Eof(); origem.Next())
    {
        destino.Append();
        for (int i = 0; i < origem.FieldCount(); ++i)
            destino.Fields(i).setValue(origem.Fields(i).Value());
        destino.Post();
    }
    destino.First();
}

void recriar(TDataSet& ds)
{
    ds.Close();
    ds.CreateDataSet();
}

} // namespace

Currency salarioHoraFerias(Currency mensal, Currency horas)
{
    if (horas <= Currency())
        return Currency();
    const __int128 n = static_cast<__int128>(mensal.raw()) * 100;
    const __int128 d = horas.raw();
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        q += (n < 0) ? -1 : 1;
    return Currency::fromRaw(static_cast<int64_t>(q * 100));
}

TConsultaReciboFerias::TConsultaReciboFerias(TADOConnection& conexao, TDataSet* bases, TDataSet* recibo,
                                             TDataSet* ferias, bool imprimir_aviso)
    : fConexao(conexao), vtBases(bases), vtRecibo(recibo), vtFerias(ferias), imprimir_aviso_previo(imprimir_aviso)
{
    meses.emplace_back();
    for (int m = 1; m <= 12; ++m)
        meses.push_back(nomeMes(m));
    vtResumoFaltas = getTabelaTmpResumoFaltas(tfFerias);
    vtResumoFaltas->setIndexFieldNames("idFerias;idPerAquisitivo");
    TADOQuery q(&fConexao);
    q.setSQL("select exibirFaltasFerias from fp_parametros_gerais");
    q.Open();
    impDemFaltas = !q.IsEmpty() && q.FieldByName("exibirFaltasFerias").AsString() == "1";
    vtDemonstrativo = std::make_unique<TDataSet>();
    vtDemonstrativo->addFieldDef("idFerias", TFieldType::ftInteger);
    vtDemonstrativo->CreateDataSet();
    vtDemonstrativo->setIndexFieldNames("idFerias");
}

TConsultaReciboFerias::~TConsultaReciboFerias() = default;

void TConsultaReciboFerias::setHierarquias(const std::string& ini, const std::string& fim)
{
    codHierarquiaInicial = ini;
    codHierarquiaFinal = fim;
}

void TConsultaReciboFerias::setDepartamentos(const std::string& ini, const std::string& fim)
{
    codDepartamentoInicial = ini;
    codDepartamentoFinal = fim;
}

void TConsultaReciboFerias::setCargos(const std::string& ini, const std::string& fim)
{
    codCargoInicial = ini;
    codCargoFinal = fim;
}

void TConsultaReciboFerias::setFuncoes(const std::string& ini, const std::string& fim)
{
    codFuncaoInicial = ini;
    codFuncaoFinal = fim;
}

void TConsultaReciboFerias::setCompetencia(const std::string& mes, const std::string& ano)
{
    this->mes = mes;
    this->ano = ano;
}

void TConsultaReciboFerias::setConversores(TConversorConstantes constantes, TConversorTexto texto)
{
    converteConstantes = std::move(constantes);
    converteTexto = std::move(texto);
}

std::unique_ptr<TDataSet> TConsultaReciboFerias::criarDataSetBases()
{
    auto d = std::make_unique<TDataSet>();
    d->addFieldDef("idFerias", TFieldType::ftInteger, 0, true);
    d->addFieldDef("idPessoa", TFieldType::ftInteger, 0, true);
    d->addFieldDef("ValorDescontos", TFieldType::ftCurrency);
    d->addFieldDef("valorProventos", TFieldType::ftCurrency);
    d->addFieldDef("valorLiquido", TFieldType::ftCurrency);
    d->addFieldDef("valorLiquidoExtenso", TFieldType::ftString, 200);
    d->addFieldDef("valorLiqPrimeiroMes", TFieldType::ftCurrency);
    d->addFieldDef("valorLiqSegundoMes", TFieldType::ftCurrency);
    d->addFieldDef("valorLiqTerceiroMes", TFieldType::ftCurrency);
    d->CreateDataSet();
    return d;
}

std::unique_ptr<TDataSet> TConsultaReciboFerias::criarDataSetFerias()
{
    auto d = std::make_unique<TDataSet>();
    d->addFieldDef("idFerias", TFieldType::ftInteger, 0, true);
    d->addFieldDef("idPessoa", TFieldType::ftInteger, 0, true);
    d->addFieldDef("nomePessoa", TFieldType::ftString, 70);
    d->addFieldDef("Evento", TFieldType::ftString, 4);
    d->addFieldDef("NomeEvento", TFieldType::ftString, 30);
    for (int n = 1; n <= 12; ++n)
        d->addFieldDef("Valor" + std::to_string(n), TFieldType::ftCurrency);
    d->addFieldDef("Total", TFieldType::ftCurrency);
    d->addFieldDef("MediaHoras", TFieldType::ftCurrency);
    d->addFieldDef("MediaReal", TFieldType::ftCurrency);
    for (int n = 1; n <= 12; ++n)
        d->addFieldDef("MaiorValor" + std::to_string(n), TFieldType::ftBoolean);
    d->addFieldDef("departamento", TFieldType::ftString, 70);
    d->addFieldDef("dataInicioAquisicao", TFieldType::ftDateTime);
    d->addFieldDef("dataFimAquisicao", TFieldType::ftDateTime);
    d->addFieldDef("codigo", TFieldType::ftString, 15);
    for (int n = 1; n <= 12; ++n)
        d->addFieldDef("mes" + std::to_string(n), TFieldType::ftString, 10);
    d->CreateDataSet();
    return d;
}

std::string TConsultaReciboFerias::filtroFaixa(const std::string& coluna, const std::string& tabela,
                                               const std::string& ini, const std::string& fim, const std::string& nome)
{
    if (ini.empty() && fim.empty())
        return "";
    // The last code of a range stands for its whole branch: filled with zeros to the column's length.
    auto completar = [&]() {
        TQueryBuilder b(tabela);
        const IField* campo = b.getField("codigo");
        const size_t tamanho = campo ? static_cast<size_t>(campo->getTamanho()) : 0;
        std::string s = Trim(fim);
        if (tamanho > 0)
        {
            s.resize(std::max(s.size(), tamanho), '0');
            s.resize(tamanho);
        }
        return s;
    };
    if (!ini.empty() && fim.empty())
    {
        parametros[nome + "ini"] = Variant(ini);
        return " and " + coluna + " = :" + nome + "ini";
    }
    parametros[nome + "fim"] = Variant(completar());
    if (ini.empty())
        return " and " + coluna + " = :" + nome + "fim";
    parametros[nome + "ini"] = Variant(ini);
    return " and " + coluna + " >= :" + nome + "ini and " + coluna + " <= :" + nome + "fim";
}

TQueryBuilder* TConsultaReciboFerias::getBuilderPlanejamentos()
{
    consultaPlanejamentos();
    return builderLocal.get();
}

void TConsultaReciboFerias::consultaPlanejamentos()
{
    builderLocal.reset();
    subBuild = std::make_unique<TQueryBuilder>("ferias", "f");
    subBuild->setFields("f.idPessoa, f.tipoFerias, f.id, f.calculoPartido, f.tipoRecibo, f.dataInicioAquisicao, "
                        "c.mes, c.ano");
    subBuild->addLeftJoin("fp_processos", "p", "p.id = f.idProcesso");
    subBuild->addLeftJoin("competencias", "c", "c.id = p.idCompetencia");
    const bool comCompetencia = !ano.empty() && !mes.empty();
    if (comCompetencia)
    {
        parametros["ano"] = Variant(int64_t{inteiro(ano)});
        parametros["mes"] = Variant(int64_t{inteiro(mes)});
        subBuild->addWhere("c.ano = :ano and c.mes = :mes");
    }

    builderLocal = std::make_unique<TQueryBuilder>("ferias_planejamento", "fp");
    builderLocal->setFields(
        "extract ( month from fp.dataInicioGozo ) as mes, extract ( year from fp.dataInicioGozo ) as ano, fp.id "
        "idPlanejamento, fp.adiantamento13, fp.abonoPecuniario, fp.diasAbonoPecuniario, fp.prorrogaPgAdicional, "
        "fp.idPessoa, fp.numFaltas, fp.numFaltasOri, fp.numDiasGozo, fp.numDiasGozoOri, fp.dataInicioAquisicao, "
        "fp.dataFimAquisicao, fp.dataInicioGozo, fp.dataInicioGozoOri, fp.dataAvisoFerias, fp.dataReciboFerias, "
        "fp.dataRetorno, fp.idGestor, fp.dataHoraPlanejamento, fp.status, fr.tipoFerias, fr.id idFerias, p.codigo, "
        "p.idGrupoPagamento, p.nome, p.remuneracao, p.inativo, g.ferias_calculoPartido, fr.calculoPartido, "
        "fr.tipoRecibo");
    builderLocal->addLeftJoin("pessoas", "p", "p.id = fp.idPessoa");
    builderLocal->addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    builderLocal->addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    builderLocal->addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    builderLocal->addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    builderLocal->addLeftJoin("fp_grupos_pagamento", "g", "g.id = p.idGrupoPagamento");
    builderLocal->addLeftJoin(subBuild.get(), "fr",
                              "fr.idPessoa = fp.idPessoa and fr.ano = extract ( year from fp.dataInicioGozo ) and "
                              "fr.mes = extract ( month from fp.dataInicioGozo ) and fr.dataInicioAquisicao = "
                              "fp.dataInicioAquisicao");
    builderLocal->addWhere("fp.status = 'A'");
    if (comCompetencia)
    {
        builderLocal->addWhere("and extract ( year from fp.dataInicioGozo ) = :ano and extract ( month from "
                               "fp.dataInicioGozo ) = :mes");
        // People whose contract ended or was transferred by the end of the month print no planned vacation.
        parametros["fimmes"] = Variant(DateOf(EndOfTheMonth(EncodeDate(
            static_cast<uint16_t>(inteiro(ano)), static_cast<uint16_t>(std::clamp(inteiro(mes), 1, 12)), 1))));
        builderLocal->addWhere("and p.id not in ( select pm.idPessoa from pessoas_movimentacoes pm left join "
                               "tabela_movimentacoes tm on tm.codigo = pm.codmovimentacao where tm.caracteristica in "
                               "('R','T') and pm.dataFinal is null and pm.datainicial <= :fimmes )");
    }
    builderLocal->addWhere(filtroFaixa("h.codigo", "hierarquias", codHierarquiaInicial, codHierarquiaFinal, "hier"));
    builderLocal->addWhere(
        filtroFaixa("d.codigo", "departamentos", codDepartamentoInicial, codDepartamentoFinal, "depto"));
    builderLocal->addWhere(filtroFaixa("c.codigo", "cargos", codCargoInicial, codCargoFinal, "cargo"));
    builderLocal->addWhere(filtroFaixa("f.codigo", "funcoes", codFuncaoInicial, codFuncaoFinal, "funcao"));
    if (!codGrupoPagamento.empty())
    {
        parametros["grupo"] = Variant(int64_t{inteiro(codGrupoPagamento)});
        builderLocal->addWhere(" and g.id = :grupo");
    }
    builderLocal->setOrderBy(ordemNome("p.nome"));
}

std::string TConsultaReciboFerias::textoAviso()
{
    TADOQuery q(&fConexao);
    q.setSQL("select valor from custom_textos where modulo = :pModulo");
    q.ParamByName("pModulo").setValue(Variant(std::string("msgavisoferias")));
    q.Open();
    const std::string texto = q.IsEmpty() ? "" : q.FieldByName("valor").AsString();
    return converteConstantes ? converteConstantes(texto) : texto;
}

std::unique_ptr<TQueryBuilder> TConsultaReciboFerias::builderDependentes()
{
    auto b = std::make_unique<TQueryBuilder>("pessoas_dependentes");
    b->setFields("idPessoa, Sum(impostoRenda) dependentesIR");
    b->setGroupBy("idPessoa");
    b->setModoHistorico(true);
    return b;
}

std::unique_ptr<TQueryBuilder> TConsultaReciboFerias::builderRecibo(const std::string& campos, bool partido,
                                                                    TQueryBuilder& dependentes)
{
    auto b = std::make_unique<TQueryBuilder>("ferias", "fe");
    b->setFields(campos);
    b->addLeftJoin("pessoas", "p", "p.id = fe.idpessoa");
    b->addLeftJoin("cargahoraria", "cg", "cg.id=p.idCargaHoraria");
    b->addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b->addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    b->addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    b->addLeftJoin("funcoes", "u", "u.codigo = p.codFuncao");
    b->addLeftJoin(&dependentes, "x", "x.idPessoa = p.id");
    b->addLeftJoin("ferias_eventos", "fv", "fv.idferias = fe.id");
    b->addLeftJoin("fp_eventos", "ev", "ev.codigo = fv.evento");
    b->addLeftJoin("agencias", "n", "n.id = p.idAgencia");
    b->addLeftJoin("bancos", "b", "b.codigo = n.codBanco");
    b->addLeftJoin("fp_centrocustos", "cc", "cc.codigo = p.codCentroCusto");
    b->addLeftJoin("fp_centrocustos", "cd", "cd.codigo = d.codCentroCusto");
    b->addLeftJoin("fp_processos", "fp", "fp.id = fe.idProcesso");
    b->addLeftJoin("competencias", "cm", "cm.id = fp.idCompetencia");
    b->addLeftJoin(builderLocal.get(), "z", "fe.id = z.idFerias");

    if (feriasIndividual)
    {
        if (listIdsFerias)
            b->addWhere("fe.id", icIn, listIdsFerias);
        else
        {
            parametros["idferias"] = Variant(int64_t{idFerias});
            b->addWhere("fe.id = :idferias");
        }
    }
    else
    {
        if (idFeriasColetivas < 1)
        {
            parametros["ano"] = Variant(int64_t{inteiro(ano)});
            parametros["mes"] = Variant(int64_t{inteiro(mes)});
            b->addWhere("cm.ano = :ano and cm.mes = :mes");
            b->addWhere("and z.idPessoa = p.id and fv.evento = ev.codigo and fe.id = fv.idferias");
        }
        else
        {
            parametros["idcoletivas"] = Variant(int64_t{idFeriasColetivas});
            b->addWhere("fe.idFeriasColetivas = :idcoletivas");
        }
        if (partido)
            b->addWhere("and fe.calculoPartido = '1'");
    }
    return b;
}

std::unique_ptr<TADOQuery> TConsultaReciboFerias::abrir(TQueryBuilder& builder, bool comGozo)
{
    builder.setConexaoInterna(&fConexao);
    builder.setModoHistorico(true);
    TCompetencia gozo;
    if (comGozo && mesGozo > 0)
    {
        gozo.setMesAno(static_cast<uint8_t>(mesGozo), static_cast<uint16_t>(anoGozo));
        builder.setCompetencia(&gozo);
    }
    auto q = std::make_unique<TADOQuery>(&fConexao);
    q->setSQL(builder.getInstruction());
    builder.setCompetencia(nullptr);
    for (TParam& p : q->Parameters())
        if (const auto it = parametros.find(LowerCase(p.Name())); it != parametros.end())
            p.setValue(it->second);
    q->Open();
    return q;
}

std::string TConsultaReciboFerias::textoCompetencia()
{
    // The open payroll competence: the earliest month with a process still open, else today's.
    TADOQuery q(&fConexao);
    q.setSQL("select c.ano, c.mes from fp_processos p join competencias c on c.id = p.idCompetencia where "
             "p.fechado = '0' order by c.ano, c.mes limit 1");
    q.Open();
    int a = 0, m = 0, d = 0;
    if (q.IsEmpty())
        DecodeDate(Date(), a, m, d);
    else
    {
        a = static_cast<int>(q.FieldByName("ano").AsInteger());
        m = static_cast<int>(q.FieldByName("mes").AsInteger());
    }
    std::string nome = nomeMes(m);
    if (!nome.empty())
        nome = AnsiUpperCase(nome.substr(0, 1)) + nome.substr(1);
    return nome + "/" + std::to_string(a);
}

void TConsultaReciboFerias::executarConsulta(bool apenasIntegrais)
{
    vtRecibo->setOnFilterRecord(nullptr);
    vtRecibo->setFiltered(false);
    parametros.clear();

    auto dependentes = builderDependentes();
    textoAvisoFerias = textoAviso();
    consultaPlanejamentos();
    parametros["texto"] = Variant(textoAvisoFerias);
    const std::string campos =
        "fe.*, fe.id idFerias, fv.evento, fv.referencia, fv.complemento, ev.nome nomeevento, ev.tipo, cg.ch_mensal, "
        "fv.valor, z.mes, z.ano, z.numFaltas, z.numFaltasOri, z.numDiasgozoOri, z.dataInicioGozoOri, z.idGestor, "
        "z.dataHoraPlanejamento, " +
        brancos(204) + " valorExtenso, " + brancos(15) + " competencia, " + CAMPOS_PESSOA + "p.idGrupoPagamento, " +
        CAMPOS_PESSOA_RESTO + ", z.status, cast(:texto as text) texto";
    auto builder = builderRecibo(campos, false, *dependentes);
    if (!feriasIndividual && apenasIntegrais)
        builder->addWhere("and fe.calculoPartido = '0'");
    builder->setOrderBy("fe.id, p.id, p.nome, fe.id, fv.evento");
    auto q = abrir(*builder, true);

    copiarDataSet(*q, *vtRecibo);
    q->First();
    if (!q->IsEmpty())
    {
        inicioAquisicao = q->FieldByName("dataInicioAquisicao").AsDateTime();
        fimAquisicao = q->FieldByName("dataFimAquisicao").AsDateTime();
    }
    PreencheFerias(*q, feriasIndividual ? idPessoa : 0);
    const std::string competencia = textoCompetencia();
    q.reset();
    recriar(*vtBases);

    totalizar(competencia);
    if (!vtRecibo->IsEmpty())
        consultarFaltas();
    if (!vtResumoFaltas->IsEmpty() || !vtFerias->IsEmpty())
        atualizarDemonstrativo();
    vtRecibo->First();
}

void TConsultaReciboFerias::totalizar(const std::string& competencia)
{
    const std::vector<std::string> tabelas{"ferias_planejamento"};
    vtRecibo->First();
    while (!vtRecibo->Eof())
    {
        const std::string id = vtRecibo->FieldByName("idFerias").AsString();
        if (listIdsFerias && std::find(listIdsFerias->begin(), listIdsFerias->end(), id) == listIdsFerias->end())
        {
            vtRecibo->Delete();
            continue;
        }
        vtRecibo->Edit();
        vtRecibo->FieldByName("valorExtenso")
            .setAsString(ValorExtenso(vtRecibo->FieldByName("valor").AsCurrency().toDouble(), true));
        vtRecibo->FieldByName("competencia").setAsString(competencia);
        if (converteTexto)
            vtRecibo->FieldByName("texto").setAsString(
                converteTexto(vtRecibo->FieldByName("texto").AsString(), *vtRecibo, tabelas));
        vtRecibo->Post();

        const std::string evento = Trim(vtRecibo->FieldByName("evento").AsString());
        if (!evento.empty() && std::string(EVENTOS_TOTAIS).find(evento) != std::string::npos)
        {
            const Variant idFeriasLinha = vtRecibo->FieldByName("idFerias").Value();
            if (vtBases->Locate("idFerias", idFeriasLinha))
                vtBases->Edit();
            else
            {
                vtBases->Append();
                vtBases->FieldByName("idFerias").setValue(idFeriasLinha);
                vtBases->FieldByName("idPessoa").setValue(vtRecibo->FieldByName("idPessoa").Value());
                vtBases->FieldByName("valorLiquidoExtenso").setAsString("");
            }
            const Currency valor = vtRecibo->FieldByName("valor").AsCurrency();
            if (evento == "PROV")
                vtBases->FieldByName("valorProventos").setAsCurrency(valor);
            else if (evento == "DESC")
                vtBases->FieldByName("valorDescontos").setAsCurrency(valor);
            else if (evento == "TLIQ")
            {
                vtBases->FieldByName("valorLiquido").setAsCurrency(valor);
                vtBases->FieldByName("valorLiquidoExtenso").setAsString(ValorExtenso(valor.toDouble(), true));
            }
            vtBases->Post();
        }
        vtRecibo->Next();
    }
    vtRecibo->First();
}

void TConsultaReciboFerias::consultarFaltas()
{
    if (!impDemFaltas)
        return;
    int64_t anterior = -1;
    for (vtRecibo->First(); !vtRecibo->Eof(); vtRecibo->Next())
    {
        const int64_t id = vtRecibo->FieldByName("idFerias").AsInteger();
        if (id == anterior)
            continue;
        anterior = id;
        const int pessoa = static_cast<int>(vtRecibo->FieldByName("idPessoa").AsInteger());
        TAvosFerias avos(fConexao, false, 0, 0);
        avos.setDataAdmissao(vtRecibo->FieldByName("dataAdmissao").AsDateTime());
        avos.Processar(pessoa, vtRecibo->FieldByName("dataInicioAquisicao").AsDateTime(),
                       vtRecibo->FieldByName("dataFimAquisicao").AsDateTime(), true, false);
        if (avos.getQuantidadePeriodos() < 1)
            continue;
        const TPeriodoAquisitivo periodo = avos.getPeriodoAquisitivo(0);
        // The summary shows only when the payroll's count agrees with the entitlement's.
        if (periodo.faltas <= 0 || vtRecibo->FieldByName("numFaltas").AsInteger() != periodo.faltas)
            continue;
        TDataSet& r = *vtResumoFaltas;
        r.Append();
        r.FieldByName("idFerias").setAsInteger(id);
        r.FieldByName("idPessoa").setAsInteger(pessoa);
        r.FieldByName("idPerAquisitivo").setAsInteger(0);
        r.FieldByName("descPeriodo").setAsString(DateToStr(periodo.dataInicio) + " a " + DateToStr(periodo.dataFim));
        r.FieldByName("dtInicioPeriodo").setAsDateTime(periodo.dataInicio);
        r.FieldByName("dtFimPeriodo").setAsDateTime(periodo.dataFim);
        r.FieldByName("total").setAsInteger(periodo.faltas);
        r.FieldByName("totalJust").setAsInteger(avos.getFaltasJust());
        for (size_t k = 1; k <= 13; ++k)
        {
            const std::string n = std::to_string(k);
            if (k <= periodo.faltasPorMes.size())
            {
                const TFaltasMesPeriodo& f = periodo.faltasPorMes[k - 1];
                r.FieldByName("mes" + n).setAsString(mesAno(f.mes, std::to_string(f.ano)));
                r.FieldByName("qtdFaltas" + n).setAsCurrency(Currency(f.qtdFaltas));
            }
            else
            {
                r.FieldByName("mes" + n).setAsString("*****");
                r.FieldByName("qtdFaltas" + n).setAsCurrency(Currency());
            }
        }
        r.Post();
    }
}

std::string TConsultaReciboFerias::mesAno(int mes, const std::string& ano) const
{
    const std::string nome = mes >= 1 && mes <= 12 ? meses[static_cast<size_t>(mes)] : "";
    // Three letters of the month's name, accented ones included.
    return AjustarLargura(nome, 3) + "/" + ano;
}

void TConsultaReciboFerias::atualizarDemonstrativo()
{
    int64_t anterior = -1;
    for (vtRecibo->First(); !vtRecibo->Eof(); vtRecibo->Next())
    {
        const int64_t id = vtRecibo->FieldByName("idFerias").AsInteger();
        if (id == anterior)
            continue;
        anterior = id;
        vtDemonstrativo->Append();
        vtDemonstrativo->FieldByName("idFerias").setAsInteger(id);
        vtDemonstrativo->Post();
    }
    vtRecibo->First();
}

std::unique_ptr<TParams> TConsultaReciboFerias::getParametrosPadrao()
{
    const std::string codigo =
        vtRecibo->Active() && !vtRecibo->IsEmpty() ? vtRecibo->FieldByName("codHierarquia").AsString() : "";
    THierarquia hierarquia(fConexao, codigo);
    auto p = std::make_unique<TParams>();
    auto texto = [&](const char* nome, const std::string& valor) {
        p->CreateParam(nome, TFieldType::ftString, TParamDirection::pdInput).setValue(Variant(valor));
    };
    texto("ppCodigoHierarquia", hierarquia.Codigo());
    texto("ppNomeHierarquia", hierarquia.Nome());
    texto("ppEnderecoCompleto", hierarquia.EnderecoCompleto());
    texto("ppMascaraDepartamento", MASK_DEPARTAMENTO());
    texto("ppMascaraHierarquia", "00\\.999\\.999;0; ");
    texto("ppSimulacao", simulacao ? "1" : "0");
    p->CreateParam("ppImprimirDemonstrativos", TFieldType::ftBoolean, TParamDirection::pdInput)
        .setValue(Variant(!vtResumoFaltas->IsEmpty() || !vtFerias->IsEmpty()));
    p->CreateParam("ppImprimirAvisoPrevio", TFieldType::ftBoolean, TParamDirection::pdInput)
        .setValue(Variant(imprimir_aviso_previo));
    return p;
}

namespace
{
int compararVariant(const Variant& a, const Variant& b)
{
    if (a.isNullOrEmpty() || b.isNullOrEmpty())
        return static_cast<int>(!a.isNullOrEmpty()) - static_cast<int>(!b.isNullOrEmpty());
    if (a.tipo() == TVarType::varString || b.tipo() == TVarType::varString)
    {
        const int r = a.asString().compare(b.asString());
        return (r > 0) - (r < 0);
    }
    const double x = a.asDouble(), y = b.asDouble();
    return x < y ? -1 : static_cast<int>(y < x);
}

// The first day of the month `meses` months after the month of `data`.
TDateTime primeiroDiaMes(TDateTime data, int meses)
{
    return IncMonth(StartOfTheMonth(DateOf(data)), meses);
}

struct TEventoGrupo
{
    int64_t grupo = 0;
    std::string tipo, evento, chave;
};
} // namespace

void ordenarDataSet(TDataSet& ds, const std::string& ordem)
{
    std::vector<std::pair<int, bool>> chaves; // field index, descending
    size_t i = 0;
    while (i <= ordem.size())
    {
        size_t f = ordem.find(',', i);
        if (f == std::string::npos)
            f = ordem.size();
        std::string parte = Trim(ordem.substr(i, f - i));
        i = f + 1;
        if (parte.empty())
            continue;
        bool desc = false;
        if (const size_t espaco = parte.find(' '); espaco != std::string::npos)
        {
            desc = UpperCase(Trim(parte.substr(espaco))) == "DESC";
            parte = parte.substr(0, espaco);
        }
        chaves.emplace_back(ds.FieldByName(parte).Index(), desc);
    }
    std::vector<std::vector<Variant>> linhas;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        std::vector<Variant> l;
        for (int c = 0; c < ds.FieldCount(); ++c)
            l.push_back(ds.Fields(c).Value());
        linhas.push_back(std::move(l));
    }
    std::stable_sort(linhas.begin(), linhas.end(), [&](const std::vector<Variant>& a, const std::vector<Variant>& b) {
        for (const auto& [c, desc] : chaves)
        {
            const int r = compararVariant(a[static_cast<size_t>(c)], b[static_cast<size_t>(c)]);
            if (r != 0)
                return desc ? r > 0 : r < 0;
        }
        return false;
    });
    auto filtro = ds.Filtered();
    ds.setFiltered(false);
    ds.setIndexFieldNames("");
    ds.Close();
    ds.CreateDataSet();
    for (const auto& l : linhas)
    {
        ds.Append();
        for (int c = 0; c < ds.FieldCount(); ++c)
            ds.Fields(c).setValue(l[static_cast<size_t>(c)]);
        ds.Post();
    }
    ds.setFiltered(filtro);
    ds.First();
}

void TConsultaReciboFerias::executarConsultaPartidas()
{
    vtRecibo->setOnFilterRecord(nullptr);
    vtRecibo->setFiltered(false);
    parametros.clear();

    textoAvisoFerias = textoAviso();
    auto dependentes = builderDependentes();
    consultaPlanejamentos();
    parametros["texto"] = Variant(textoAvisoFerias);
    const std::string campos =
        std::string("fe.*, fe.id idFerias, fe.datainiciogozo mesano, p.idGrupoPagamento, z.mes, z.ano, z.numFaltas, "
                    "z.numFaltasOri, z.numDiasgozoOri, z.dataInicioGozoOri, z.idGestor, z.dataHoraPlanejamento, "
                    "fv.evento, fv.evento eventosegundomes, ev.nome nomeevento, ev.tipo, cg.ch_mensal, fv.valor, "
                    "fv.referencia, fv.complemento, fv.complemento complsegundomes, fv.valorprimeiromes, "
                    "fv.valorsegundomes, fv.valorterceiromes, fv.referenciaprimeiromes, fv.referenciasegundomes, "
                    "fv.referenciaterceiromes, ") +
        CAMPOS_PESSOA + CAMPOS_PESSOA_RESTO + ", cast(:texto as text) texto";
    auto builder = builderRecibo(campos, true, *dependentes);
    builder->setOrderBy("p.id, p.nome, fe.id, fv.evento");
    auto q = abrir(*builder, false);
    builder.reset();
    dependentes.reset();

    q->First();
    if (!q->IsEmpty())
    {
        inicioAquisicao = q->FieldByName("dataInicioAquisicao").AsDateTime();
        fimAquisicao = q->FieldByName("dataFimAquisicao").AsDateTime();
    }
    PreencheFerias(*q, feriasIndividual ? idPessoa : 0);
    const std::string competencia = textoCompetencia();

    recriar(*vtBases);
    if (vtRecibo->Active())
        vtRecibo->Close();
    vtRecibo->setIndexFieldNames("");
    vtRecibo->FieldDefs().clear();
    for (int i = 0; i < q->FieldCount(); ++i)
    {
        const TFieldDef& d = q->Fields(i).definicao();
        vtRecibo->addFieldDef(d.nome, d.tipo, d.tamanho, d.obrigatorio);
    }
    vtRecibo->addFieldDef("valorExtenso", TFieldType::ftString, 250);
    vtRecibo->addFieldDef("competencia", TFieldType::ftString, 60);
    vtRecibo->addFieldDef("nomeeventosegundomes", TFieldType::ftString, 100);
    vtRecibo->addFieldDef("mesano2", TFieldType::ftDateTime);
    vtRecibo->CreateDataSet();

    // The payment groups' special vacation events, looked up by key.
    std::vector<TEventoGrupo> especiais;
    {
        TADOQuery e(&fConexao);
        e.setSQL("select g.idGrupoPagamento id, e.tipo, g.evento, g.chave from fp_grupos_pagamento_eventos g left join "
                 "fp_eventos e on e.codigo=g.evento where ( g.chave='ferias_inss_prox_mes' and e.tipo='I' ) or ( "
                 "g.chave IN ('ferias_prox_mes','ferias_adc_prox_mes','ferias_inss_prox_mes','prevSocial_Ferias') )");
        e.Open();
        for (; !e.Eof(); e.Next())
            especiais.push_back({e.FieldByName("id").AsInteger(), e.FieldByName("tipo").AsString(),
                                 Trim(e.FieldByName("evento").AsString()), Trim(e.FieldByName("chave").AsString())});
    }
    auto procurar = [&](int64_t grupo, const std::string& chave, const char* tipo) -> const TEventoGrupo* {
        for (const auto& e : especiais)
            if (e.grupo == grupo && e.chave == chave && (!tipo || e.tipo == tipo))
                return &e;
        return nullptr;
    };

    const std::vector<std::string> tabelas{"ferias_planejamento"};
    const int nCampos = q->FieldCount();
    auto copiarLinha = [&]() {
        vtRecibo->Append();
        for (int i = 0; i < nCampos; ++i)
            vtRecibo->Fields(i).setValue(q->Fields(i).Value());
    };
    q->First();
    while (!q->Eof())
    {
        const int64_t id = q->FieldByName("idFerias").AsInteger();
        const int64_t pessoa = q->FieldByName("idPessoa").AsInteger();
        const int64_t grupo = q->FieldByName("idGrupoPagamento").AsInteger();
        std::string eventoINSS;
        if (procurar(grupo, "ferias_inss_prox_mes", "I"))
            if (const TEventoGrupo* e = procurar(grupo, "prevSocial_Ferias", nullptr))
                eventoINSS = e->evento;
        std::string eventoOmitido;
        for (const char* chave : {"ferias_inss_prox_mes", "ferias_adc_prox_mes", "ferias_prox_mes"})
            if (const TEventoGrupo* e = procurar(grupo, chave, "D"))
            {
                eventoOmitido = e->evento;
                break;
            }
        Currency proventos[3], descontos[3];

        for (; !q->Eof() && q->FieldByName("idFerias").AsInteger() == id; q->Next())
        {
            const std::string evento = Trim(q->FieldByName("evento").AsString());
            // The advance of next month's vacation is the payroll's, not this receipt's.
            if (evento == eventoOmitido)
                continue;
            const bool inss = !eventoINSS.empty() && evento == eventoINSS;
            copiarLinha();
            TDataSet& r = *vtRecibo;
            r.FieldByName("referencia").setValue(q->FieldByName("referenciaprimeiromes").Value());
            r.FieldByName("nomeeventosegundomes").setValue(q->FieldByName("nomeevento").Value());
            r.FieldByName("competencia").setAsString(competencia);
            if (inss)
            {
                // The second month's social security is only known when that month's payroll is calculated.
                r.FieldByName("nomeeventosegundomes")
                    .setAsString(q->FieldByName("nomeevento").AsString() + "(a ser apurado)");
                r.FieldByName("referenciasegundomes").Clear();
                r.FieldByName("complsegundomes").Clear();
                r.FieldByName("valorsegundomes").setAsCurrency(Currency());
            }
            else if (q->FieldByName("valorSegundoMes").AsCurrency() == Currency())
            {
                for (const char* campo : {"eventosegundomes", "nomeeventosegundomes", "referenciasegundomes",
                                          "valorsegundomes", "complsegundomes"})
                    r.FieldByName(campo).Clear();
            }
            r.FieldByName("mesano2").setAsDateTime(primeiroDiaMes(q->FieldByName("mesano").AsDateTime(), 1));
            if (converteTexto)
                r.FieldByName("texto").setAsString(converteTexto(r.FieldByName("texto").AsString(), r, tabelas));
            r.Post();
            const std::string tipo = r.FieldByName("tipo").AsString();
            Currency* totais = tipo == "V" ? proventos : tipo == "D" ? descontos : nullptr;
            if (totais)
            {
                totais[0] = totais[0] + r.FieldByName("valorPrimeiroMes").AsCurrency();
                totais[1] = totais[1] + r.FieldByName("valorSegundoMes").AsCurrency();
            }

            if (q->FieldByName("valorTerceiroMes").AsCurrency() > Currency())
            {
                copiarLinha();
                r.FieldByName("mesano").setAsDateTime(primeiroDiaMes(q->FieldByName("mesano").AsDateTime(), 2));
                if (inss)
                {
                    r.FieldByName("nomeevento")
                        .setAsString(q->FieldByName("nomeevento").AsString() + "(a ser apurado)");
                    r.FieldByName("referencia").setAsCurrency(Currency());
                    r.FieldByName("valorprimeiromes").setAsCurrency(Currency());
                }
                else
                {
                    r.FieldByName("referencia").setValue(q->FieldByName("referenciaTerceiroMes").Value());
                    r.FieldByName("valorprimeiromes").setValue(q->FieldByName("valorTerceiroMes").Value());
                }
                r.Post();
                if (totais)
                    totais[2] = totais[2] + r.FieldByName("valorPrimeiroMes").AsCurrency();
            }
        }

        if (vtBases->Locate("idFerias", Variant(id)))
            vtBases->Edit();
        else
        {
            vtBases->Append();
            vtBases->FieldByName("idFerias").setAsInteger(id);
            vtBases->FieldByName("idPessoa").setAsInteger(pessoa);
        }
        const Currency totalProventos = proventos[0] + proventos[1] + proventos[2];
        const Currency totalDescontos = descontos[0] + descontos[1] + descontos[2];
        vtBases->FieldByName("valorProventos").setAsCurrency(totalProventos);
        vtBases->FieldByName("valorDescontos").setAsCurrency(totalDescontos);
        vtBases->FieldByName("valorLiqPrimeiroMes").setAsCurrency(proventos[0] - descontos[0]);
        vtBases->FieldByName("valorLiqSegundoMes").setAsCurrency(proventos[1] - descontos[1]);
        vtBases->FieldByName("valorLiqTerceiroMes").setAsCurrency(proventos[2] - descontos[2]);
        vtBases->FieldByName("valorLiquido").setAsCurrency(totalProventos - totalDescontos);
        vtBases->FieldByName("valorLiquidoExtenso")
            .setAsString(ValorExtenso((totalProventos - totalDescontos).toDouble(), true));
        vtBases->Post();
    }

    ordenarDataSet(*vtRecibo, "idPessoa, idFerias, mesano, tipo DESC");
    q.reset();
    if (!vtRecibo->IsEmpty())
        consultarFaltas();
    if (!vtResumoFaltas->IsEmpty() || !vtFerias->IsEmpty())
        atualizarDemonstrativo();
    vtRecibo->First();
}

void TConsultaReciboFerias::PreencheFerias(TADOQuery& consulta, int32_t /*idPessoaIndividual*/)
{
    recriar(*vtFerias);

    TQueryBuilder builder("ferias", "f");
    builder.setFields("p.id, p.dataAdmissao, p.codigo, p.nome, f.salarioCompostoMes, f.cargaHorariaMes, "
                      "f.mediaGravada, d.nome nomeDepartamentoColaborador, d.nome nomeDepartamento, ca.nome nomeCargo, "
                      "p.codDepartamento departamento, f.dataInicioAquisicao, f.dataFimAquisicao, cm.ano cm_ano, "
                      "cm.mes cm_mes, fp.idCompetencia, f.id idFerias");
    builder.addLeftJoin("pessoas", "p", "p.id = f.idpessoa");
    builder.addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    builder.addLeftJoin("cargos", "ca", "ca.codigo = p.codCargo");
    builder.addLeftJoin("fp_processos", "fp", "fp.id = f.idProcesso");
    builder.addLeftJoin("competencias", "cm", "cm.id = fp.idCompetencia");
    std::unique_ptr<TQueryBuilder> planejados;
    if (feriasIndividual)
    {
        if (listIdsFerias)
            builder.addWhere("f.id", icIn, listIdsFerias);
        else if (idFerias != 0)
        {
            parametros["idferias"] = Variant(int64_t{idFerias});
            builder.addWhere("f.id = :idferias");
        }
    }
    else if (idFeriasColetivas < 1)
    {
        planejados = std::make_unique<TQueryBuilder>("ferias_planejamento", "fp");
        planejados->setFields("fp.*");
        planejados->addLeftJoin("pessoas", "ps", "ps.id = fp.idPessoa");
        planejados->addWhere("extract ( year from fp.dataInicioGozo ) = :ano and extract ( month from "
                             "fp.dataInicioGozo ) = :mes");
        planejados->addWhere("and status = 'A'");
        planejados->setOrderBy("ps.nome");
        builder.addLeftJoin(planejados.get(), "z", "z.idPessoa = p.id");
        parametros["ano"] = Variant(int64_t{inteiro(ano)});
        parametros["mes"] = Variant(int64_t{inteiro(mes)});
        builder.addWhere("cm.ano = :ano and cm.mes = :mes");
    }
    else
    {
        parametros["idcoletivas"] = Variant(int64_t{idFeriasColetivas});
        builder.addWhere("f.idFeriasColetivas = :idcoletivas");
    }
    builder.setOrderBy("p.id, f.id");
    auto q = abrir(builder, true);

    for (; !q->Eof(); q->Next())
    {
        const int32_t id = static_cast<int32_t>(q->FieldByName("idFerias").AsInteger());
        if (!consulta.Locate("idFerias", Variant(int64_t{id})))
            continue;
        const Currency salarioMes = consulta.FieldByName("salarioCompostoMes").AsCurrency();
        const Currency hora = salarioHoraFerias(salarioMes, consulta.FieldByName("cargaHorariaMes").AsCurrency());
        if (!fEmitirSalarioVariavel)
            continue;
        const std::string gravada = q->FieldByName("mediaGravada").AsString();
        if (gravada == "0")
            calcularMedias(*q, id, hora, salarioMes);
        else if (gravada == "1")
            lerMedias(*q, id);
    }
}

void TConsultaReciboFerias::appendLinhaMedia(TADOQuery& linha)
{
    vtFerias->Append();
    vtFerias->FieldByName("idFerias").setValue(linha.FieldByName("idFerias").Value());
    vtFerias->FieldByName("idPessoa").setValue(linha.FieldByName("id").Value());
    vtFerias->FieldByName("codigo").setValue(linha.FieldByName("codigo").Value());
    vtFerias->FieldByName("nomePessoa").setValue(linha.FieldByName("nome").Value());
    vtFerias->FieldByName("departamento").setValue(linha.FieldByName("departamento").Value());
}

void TConsultaReciboFerias::calcularMedias(TADOQuery& linha, int32_t id, Currency hora, Currency salarioMes)
{
    // One transaction with the vacation row locked: a second first print waits here and then finds the averages
    // stored, and a failure leaves the stored rows as they were.
    TTransacao transacao(fConexao);
    {
        TADOQuery trava(&fConexao);
        trava.setSQL("select mediaGravada from ferias where id = :id for update");
        trava.ParamByName("id").setValue(Variant(int64_t{id}));
        trava.Open();
        if (trava.IsEmpty() || trava.FieldByName("mediaGravada").AsString() != "0")
        {
            transacao.confirmar();
            lerMedias(linha, id);
            return;
        }
    }
    TADOQuery apagar(&fConexao);
    apagar.setSQL("delete from medias_salario_variavel where idFerias = :id");
    apagar.ParamByName("id").setValue(Variant(int64_t{id}));
    apagar.ExecSQL();

    TFormulaContextoBanco contexto(fConexao);
    TCalculoSalarioVariavel calculo(fConexao, &contexto, false);
    const int mesCompetencia = static_cast<int>(linha.FieldByName("cm_mes").AsInteger());
    if (mesCompetencia > 0)
        calculo.setCompetencia(mesCompetencia, static_cast<int>(linha.FieldByName("cm_ano").AsInteger()));
    calculo.setRemuneracaoBase(hora, Currency(), salarioMes);
    const TDateTime inicio = linha.FieldByName("dataInicioAquisicao").AsDateTime();
    const TDateTime fim = linha.FieldByName("dataFimAquisicao").AsDateTime();
    const TMedia media = calculo.mediaFerias(static_cast<int>(linha.FieldByName("id").AsInteger()),
                                             linha.FieldByName("dataAdmissao").AsDateTime(), inicio, fim);

    std::string colunas = "idFerias, tipoMedia, codEvento, total, mediaHora, mediaReal, dataIniAquisicao, "
                          "dataFimAquisicao";
    std::string valores = ":idferias, 'fer', :evento, :total, :mediahora, :mediareal, :inicio, :fim";
    for (int n = 1; n <= 12; ++n)
    {
        const std::string s = std::to_string(n);
        colunas += ", mes" + s + ", ano" + s + ", valorMes" + s + ", maiorMes" + s;
        valores += ", :mes" + s + ", :ano" + s + ", :valor" + s + ", :maior" + s;
    }
    for (const TEventoMedia& e : media.eventos)
    {
        // Events without a month of value are neither stored nor shown.
        if (e.evento.empty() ||
            std::none_of(e.meses.begin(), e.meses.end(), [](const TMesMedia& m) { return m.valor > Currency(); }))
            continue;
        TADOQuery inserir(&fConexao);
        inserir.setSQL("insert into medias_salario_variavel (" + colunas + ") values (" + valores + ")");
        inserir.ParamByName("idferias").setValue(Variant(int64_t{id}));
        inserir.ParamByName("evento").setValue(Variant(e.evento));
        inserir.ParamByName("total").setValue(Variant(e.total));
        inserir.ParamByName("mediahora").setValue(Variant(e.mediaHora));
        inserir.ParamByName("mediareal").setValue(Variant(e.mediaReal));
        inserir.ParamByName("inicio").setValue(Variant(DateOf(inicio)));
        inserir.ParamByName("fim").setValue(Variant(DateOf(fim)));

        appendLinhaMedia(linha);
        vtFerias->FieldByName("evento").setAsString(e.evento);
        vtFerias->FieldByName("nomeEvento").setAsString(e.nomeEvento);
        vtFerias->FieldByName("total").setAsCurrency(e.total);
        vtFerias->FieldByName("mediaHoras").setAsCurrency(e.mediaHora);
        vtFerias->FieldByName("mediaReal").setAsCurrency(e.mediaReal);
        vtFerias->FieldByName("dataInicioAquisicao").setAsDateTime(inicio);
        vtFerias->FieldByName("dataFimAquisicao").setAsDateTime(fim);
        for (size_t k = 0; k < 12; ++k)
        {
            const std::string s = std::to_string(k + 1);
            vtFerias->FieldByName("Valor" + s).setAsCurrency(e.meses[k].valor);
            vtFerias->FieldByName("MaiorValor" + s).setAsBoolean(e.meses[k].marcado);
            inserir.ParamByName("valor" + s).setValue(Variant(e.meses[k].valor));
            inserir.ParamByName("maior" + s).setValue(Variant(std::string(e.meses[k].marcado ? "1" : "0")));
            if (!Trim(e.anos[k]).empty())
            {
                vtFerias->FieldByName("mes" + s).setAsString(mesAno(e.mes[k], Trim(e.anos[k])));
                inserir.ParamByName("mes" + s).setValue(Variant(int64_t{e.mes[k]}));
                inserir.ParamByName("ano" + s).setValue(Variant(StrToIntDef(Trim(e.anos[k]), 0)));
            }
            else
            {
                vtFerias->FieldByName("mes" + s).setAsString("*****");
                inserir.ParamByName("mes" + s).setValue(Variant::Null());
                inserir.ParamByName("ano" + s).setValue(Variant::Null());
            }
        }
        inserir.ExecSQL();
        vtFerias->Post();
    }

    TADOQuery gravada(&fConexao);
    gravada.setSQL("update ferias set mediaGravada = '1' where id = :id");
    gravada.ParamByName("id").setValue(Variant(int64_t{id}));
    gravada.ExecSQL();
    transacao.confirmar();
}

void TConsultaReciboFerias::lerMedias(TADOQuery& linha, int32_t id)
{
    TADOQuery q(&fConexao);
    q.setSQL("select m.*, ( select nome from fp_eventos where codigo = m.codEvento ) as nomeEvento from "
             "medias_salario_variavel m where ( m.idFerias = :P0 ) and ( m.tipoMedia = 'fer' ) order by m.id");
    q.ParamByName("P0").setValue(Variant(int64_t{id}));
    q.Open();
    for (; !q.Eof(); q.Next())
    {
        appendLinhaMedia(linha);
        vtFerias->FieldByName("evento").setValue(q.FieldByName("codEvento").Value());
        vtFerias->FieldByName("nomeEvento").setValue(q.FieldByName("nomeEvento").Value());
        vtFerias->FieldByName("total").setValue(q.FieldByName("total").Value());
        vtFerias->FieldByName("mediaHoras").setValue(q.FieldByName("mediaHora").Value());
        vtFerias->FieldByName("mediaReal").setValue(q.FieldByName("mediaReal").Value());
        vtFerias->FieldByName("dataInicioAquisicao").setValue(q.FieldByName("dataIniAquisicao").Value());
        vtFerias->FieldByName("dataFimAquisicao").setValue(q.FieldByName("dataFimAquisicao").Value());
        for (int n = 1; n <= 12; ++n)
        {
            const std::string s = std::to_string(n);
            vtFerias->FieldByName("Valor" + s).setValue(q.FieldByName("valorMes" + s).Value());
            vtFerias->FieldByName("MaiorValor" + s).setAsBoolean(q.FieldByName("maiorMes" + s).AsString() == "1");
            const int mesN = static_cast<int>(q.FieldByName("mes" + s).AsInteger());
            vtFerias->FieldByName("mes" + s).setAsString(mesN < 1 ? "*****"
                                                                  : mesAno(mesN, q.FieldByName("ano" + s).AsString()));
        }
        vtFerias->Post();
    }
}
