#include "uPaginaEspelho.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWHTMLTag.h"
#include "QueryBuilder.h"
#include "Variant.h"
#include "uConsultaEspelhoPonto.h"
#include "uDrawPopUpGrid.h"
#include "uFuncoesPonto.h"
#include "uPoolConexao.h"
#include "uSqlRels.h"
#include "wFuncoesWeb.h"

#include <cmath>
#include <cstdio>

namespace
{

int64_t minutosDoCampo(TDataSet& ds, const char* campo)
{
    const TField& f = ds.FieldByName(campo);
    return f.IsNull() ? 0 : std::llround(timeToCentesimal(f.AsDateTime()) * 60.0);
}

} // namespace

std::string textoTotalHoras(int64_t minutos)
{
    const bool negativo = minutos < 0;
    const int64_t m = negativo ? -minutos : minutos;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%s%02lld:%02lld", negativo ? "-" : "", static_cast<long long>(m / 60),
                  static_cast<long long>(m % 60));
    const std::string s = texto;
    return s.size() < 7 ? std::string(7 - s.size(), ' ') + s : s;
}

TTotaisEspelho totaisEspelho(TDataSet& espelho)
{
    TTotaisEspelho t;
    const bool filtrado = espelho.Filtered();
    espelho.setFiltered(false);
    for (espelho.First(); !espelho.Eof(); espelho.Next())
    {
        t.trabalhadas += minutosDoCampo(espelho, "qtdhorastrab");
        t.extras += minutosDoCampo(espelho, "qtdhorasextras");
        t.faltas += minutosDoCampo(espelho, "qtdhorasfalta");
    }
    espelho.setFiltered(filtrado);
    espelho.First();
    return t;
}

void filtrarIrregularidade(TDataSet& espelho, int codigo)
{
    espelho.setFiltered(false);
    if (codigo >= 1 && codigo < 63)
    {
        const int64_t bit = int64_t{1} << codigo;
        espelho.setOnFilterRecord(
            [bit](TDataSet& d) { return (d.FieldByName("irregularidade").AsInteger() & bit) == bit; });
        espelho.setFiltered(true);
    }
    espelho.First();
}

std::unique_ptr<TExADOQuery> abrirJustificativasEspelho(int32_t idPessoa, TDateTime inicio, TDateTime fim)
{
    TQueryBuilder jb("pt_justificativas", "j");
    jb.setFields("j.idPessoaOrigem, j.idPessoa, j.dataEspelhoPonto as data, j.qtdHorasAbonoFalta as horas, t.nome, "
                 "t.acaoJustificativa");
    jb.addLeftJoin("pt_tabela_justificativas", "t", "j.idjustificativa = t.id");
    jb.addWhere("j.idpessoa = :P0 and j.dataEspelhoPonto between :P1 and :P2");
    jb.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    jb.setParameter(1, Variant(inicio), TFieldType::ftDateTime);
    jb.setParameter(2, Variant(fim), TFieldType::ftDateTime);
    jb.setOrderBy("j.dataEspelhoPonto");
    return jb.CreateQuery(true);
}

std::string popupDiaEspelho(TDataSet& espelho, const std::string& irregularidades, bool comCredito, bool comDebito)
{
    TDrawPopUpGrid popup(true);
    popup.addInfo("Irreg/obs", irregularidades);
    popup.addInfo("Horas trab.", espelho.FieldByName("qtdHorasTrab").DisplayText());
    popup.addInfo("Horas extras", espelho.FieldByName("qtdHorasExtras").DisplayText());
    popup.addInfo("Faltas", espelho.FieldByName("qtdHorasFalta").DisplayText());
    popup.addInfo("Adicional noturno", espelho.FieldByName("qtdHorasAdicNoturno").DisplayText());
    if (comCredito)
        popup.addInfo("BH crédito", espelho.FieldByName("bh_qtdCredito").DisplayText());
    if (comDebito)
        popup.addInfo("BH débito", espelho.FieldByName("bh_qtdDebito").DisplayText());
    return popup.getHTML(false);
}

void desenharLinhaBancoHoras(TIWHTMLTag& tag, TDataSet& bancoHoras)
{
    const char* colunas = "col-xs-12 col-sm-6 col-md-6 col-lg-6";
    auto& grupo = tag.AddTag("fieldset").AddTag("div").AddStringParam("class", "form-group no-input");
    grupo.AddTag("label").AddStringParam("class", colunas).AddText(bancoHoras.FieldByName("descricao").AsString());
    grupo.AddTag("div")
        .AddStringParam("class", colunas)
        .AddTag("span")
        .AddText(bancoHoras.FieldByName("qtdHorasBH").AsString());
}

TEspelhoPagina::TEspelhoPagina() = default;
TEspelhoPagina::~TEspelhoPagina() = default;

TDataSet* TEspelhoPagina::dias() const
{
    return consulta ? consulta->getQueryEspelho() : nullptr;
}

void carregarEspelhoPagina(TEspelhoPagina& espelho, TDataSet& bancoHoras, int32_t idPessoa, TDateTime inicio,
                           TDateTime fim, int idCompetenciaFolha)
{
    auto lease = wPoolConexao().obter(false);
    espelho.consulta = std::make_unique<TConsultaEspelhoPonto>(*lease);
    espelho.consulta->addExtraField("descIrreg", TFieldType::ftString, 500);
    espelho.consulta->setIdPessoa(idPessoa);
    espelho.consulta->setPeriodo(inicio, fim);
    espelho.consulta->setIdCompetenciaFolha(idCompetenciaFolha);
    espelho.consulta->consultarEspelhoKV9();
    TDataSet& ds = *espelho.consulta->getQueryEspelho();
    espelho.totais = totaisEspelho(ds);
    espelho.justificativas = abrirJustificativasEspelho(idPessoa, inicio, fim);
    maskCamposEspelhoPonto(ds);
    // The day's text needs the schedule and the justifications: written once here, while the connection is lent.
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        const std::string texto = getDescricaoIrregularidades(*lease, ds, espelho.justificativas.get(), nullptr, '/');
        ds.Edit();
        ds.FieldByName("descIrreg").setAsString(texto);
        ds.Post();
    }
    ds.First();
    extratoSinteticoBH(*lease, bancoHoras, idPessoa, inicio, fim, 0, idCompetenciaFolha, "", false, false);
    espelho.colunas = inicio.value() > 0 ? verificarCamposGrid(idPessoa, inicio, fim) : std::string();
}
