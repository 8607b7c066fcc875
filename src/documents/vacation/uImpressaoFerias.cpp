/*
 * Runs the vacation receipt query into datasets lent by the caller and hands them to the report
 * builder. imprimir turns the chosen form of issue into query settings; imprimirRecibo then runs
 * the query, sorts and filters the lines, picks the template and prints. The setters just store
 * values, so they have to run before imprimir. setDataSets is the one it cannot do without, as the
 * dataset pointers start null and are dereferenced.
 */
#include "uImpressaoFerias.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "Formatacao.h"
#include "ReportBuilder.h"
#include "Texto.h"
#include "uConsultaReciboFerias.h"

#include <array>

namespace
{
// These fields travel together: a second-month event moves by copying them all and clearing the
// old row, so a field left out would stay behind beside the wrong event.
constexpr std::array<const char*, 5> CAMPOS_SEGUNDO_MES = {
    "valorSegundoMes", "nomeEventoSegundoMes", "eventoSegundoMes", "referenciaSegundoMes", "complsegundomes"};

bool semSegundoMes(TDataSet& ds)
{
    TField& f = ds.FieldByName("nomeEventoSegundoMes");
    return f.IsNull() || f.AsString().empty();
}
} // namespace

// Works in place, one run at a time. With second months X, empty, Y, empty, Z, the third row gives
// Y to the second, then the fifth gives Z to the third, leaving X, Y, Z and two empty rows. The
// rows must arrive sorted, since a run ends at the first row whose vacation or type differs.
void classificarEventosSegundoMes(TDataSet& recibo)
{
    recibo.First();
    while (!recibo.Eof())
    {
        const Variant id = recibo.FieldByName("idFerias").Value();
        const std::string tipo = recibo.FieldByName("tipo").AsString();
        // Each search for a free row restarts from this record number. It stays valid because rows
        // are edited here, not inserted or deleted.
        const int inicio = recibo.RecNo();
        auto mesmaCorrida = [&] {
            return recibo.FieldByName("idFerias").Value() == id && recibo.FieldByName("tipo").AsString() == tipo;
        };
        bool vazioVisto = false;
        for (; !recibo.Eof() && mesmaCorrida(); recibo.Next())
        {
            // Until an empty row has been seen there is nowhere to move up to, so the leading
            // filled rows stay as they are.
            if (!vazioVisto)
                vazioVisto = semSegundoMes(recibo);
            if (!vazioVisto || semSegundoMes(recibo))
                continue;
            std::array<Variant, CAMPOS_SEGUNDO_MES.size()> guardados;
            recibo.Edit();
            for (size_t k = 0; k < CAMPOS_SEGUNDO_MES.size(); ++k)
            {
                guardados[k] = recibo.FieldByName(CAMPOS_SEGUNDO_MES[k]).Value();
                recibo.FieldByName(CAMPOS_SEGUNDO_MES[k]).Clear();
            }
            recibo.Post();
            const int atual = recibo.RecNo();
            // The current row is already cleared, so the search stops there at the latest and does
            // not spill into the next run.
            recibo.setRecNo(inicio);
            while (!recibo.Eof() && !semSegundoMes(recibo))
                recibo.Next();
            if (!recibo.Eof() && mesmaCorrida())
            {
                recibo.Edit();
                for (size_t k = 0; k < CAMPOS_SEGUNDO_MES.size(); ++k)
                    recibo.FieldByName(CAMPOS_SEGUNDO_MES[k]).setValue(guardados[k]);
                recibo.Post();
            }
            // Back to the row just emptied, so that the loop's Next goes on from there and not
            // from the row that was filled.
            recibo.setRecNo(atual);
        }
    }
    recibo.First();
}

int idModeloReciboFerias(TADOConnection& conexao, TModeloReciboFerias modelo, bool& rearranjar)
{
    TADOQuery q(&conexao);
    q.setSQL(std::string("select ") + kColunaModeloReciboFerias + ", " + kColunaModeloReciboFeriasPartidas +
             " from portal_configuracao");
    q.Open();
    auto id = [&](const char* campo) {
        // No configuration row, a blank text or one that is not a number gives 0, which counts
        // below as no template.
        return q.IsEmpty() ? 0 : static_cast<int>(StrToIntDef(Trim(q.FieldByName(campo).AsString()), 0));
    };
    // For a split receipt, a split template of 0 and an integral one of 12 give 12 with rearranjar
    // false; a split template of 15 gives 15 with rearranjar true.
    const int partidas = id(kColunaModeloReciboFeriasPartidas);
    // Without a split template the split rows print on the integral one, as they come.
    rearranjar = modelo == TModeloReciboFerias::mrPartido && partidas != 0;
    return rearranjar ? partidas : id(kColunaModeloReciboFerias);
}

TImpressaoFerias::TImpressaoFerias(TADOConnection& conexao, TDataSet* dsFerias, TFormaEmissao formaEmissao,
                                   const std::vector<std::string>* ids_selecionados, bool imprimir_aviso)
    : fConexao(conexao), imprimir_aviso(imprimir_aviso), dsFerias(dsFerias), ids_selecionados(ids_selecionados),
      formaEmissao(formaEmissao)
{
}

void TImpressaoFerias::setDataSets(TDataSet* bases, TDataSet* recibo, TDataSet* ferias)
{
    vtBases = bases;
    vtRecibo = recibo;
    vtFerias = ferias;
}

void TImpressaoFerias::setCompetencia(const std::string& mes, const std::string& ano)
{
    this->mes = mes;
    this->ano = ano;
}

void TImpressaoFerias::setHierarquias(const std::string& ini, const std::string& fim)
{
    codHierarquiaIni = ini;
    codHierarquiaFim = fim;
}

void TImpressaoFerias::setDepartamentos(const std::string& ini, const std::string& fim)
{
    codDepartamentoIni = ini;
    codDepartamentoFim = fim;
}

void TImpressaoFerias::setFuncoes(const std::string& ini, const std::string& fim)
{
    codFuncaoIni = ini;
    codFuncaoFim = fim;
}

void TImpressaoFerias::setCargos(const std::string& ini, const std::string& fim)
{
    codCargoIni = ini;
    codCargoFim = fim;
}

bool TImpressaoFerias::imprimir(bool simulacao)
{
    TConsultaReciboFerias consulta(fConexao, vtBases, vtRecibo, vtFerias, imprimir_aviso);
    consulta.setSimulacao(simulacao);
    consulta.setEmitirDemonstrativoSalarioVariavel(fExibirSalarioVariavel);
    consulta.setConversores(converteConstantes, converteTexto);
    // The receipt reads the tables as they stood in the month the rest starts.
    const TDateTime gozo = dsFerias->FieldByName("datainiciogozo").AsDateTime();
    // A zero date sets no month on the query.
    if (gozo.value() != 0)
        consulta.setGozo(MonthOf(gozo), YearOf(gozo));
    switch (formaEmissao)
    {
    case TFormaEmissao::feIndividual:
        consulta.setFeriasIndividual(true);
        consulta.setIdPessoa(static_cast<int32_t>(dsFerias->FieldByName("idPessoa").AsInteger()));
        consulta.setIdFerias(static_cast<int32_t>(dsFerias->FieldByName("idFerias").AsInteger()));
        break;
    case TFormaEmissao::feColetiva:
        consulta.setFeriasIndividual(false);
        consulta.setIdFeriasColetivas(static_cast<int32_t>(dsFerias->FieldByName("id").AsInteger()));
        break;
    case TFormaEmissao::fePlanejada:
        consulta.setFeriasIndividual(false);
        // Month and year count only as a pair; with one of them empty, no competence is set.
        if (!mes.empty() && !ano.empty())
            consulta.setCompetencia(mes, ano);
        if (ids_selecionados && !ids_selecionados->empty())
            consulta.setListIdFerias(ids_selecionados);
        consulta.setHierarquias(codHierarquiaIni, codHierarquiaFim);
        consulta.setDepartamentos(codDepartamentoIni, codDepartamentoFim);
        consulta.setFuncoes(codFuncaoIni, codFuncaoFim);
        consulta.setCargos(codCargoIni, codCargoFim);
        consulta.setGrupoPagamento(idGrupoPagamento);
        break;
    }
    return imprimirRecibo(feriasPartidas ? TModeloReciboFerias::mrPartido : TModeloReciboFerias::mrIntegral, consulta);
}

bool TImpressaoFerias::imprimirRecibo(TModeloReciboFerias modelo, TConsultaReciboFerias& consulta)
{
    if (modelo == TModeloReciboFerias::mrPartido)
    {
        consulta.executarConsultaPartidas();
        // Descending type puts V before D within a month and keeps equal types adjacent, as
        // classificarEventosSegundoMes needs to find its runs.
        ordenarDataSet(*vtRecibo, "nome, idFerias, mesano, tipo DESC");
    }
    else
    {
        consulta.executarConsulta(true);
        ordenarDataSet(*vtRecibo, "nome, idFerias, evento");
    }
    // Only earnings and deductions are receipt lines.
    vtRecibo->setOnFilterRecord([](TDataSet& d) {
        const std::string tipo = d.FieldByName("tipo").AsString();
        return tipo == "V" || tipo == "D";
    });
    vtRecibo->setFiltered(true);
    vtRecibo->First();
    vtFerias->setIndexFieldNames("idFerias");
    vtBases->setIndexFieldNames("idFerias");

    TBrevantoReportBuilder builder;
    const auto parametros = consulta.getParametrosPadrao();
    bool rearranjar = false;
    const int idModelo = idModeloReciboFerias(fConexao, modelo, rearranjar);
    // Must follow the sort and the filter, so that the runs are formed from the V and D rows in
    // their printing order.
    if (rearranjar)
        classificarEventosSegundoMes(*vtRecibo);
    return builder.ImprimeRelatorio(
        fOutputStream,
        {vtRecibo, vtFerias, vtBases, &consulta.getDataSetResumoFaltas(), &consulta.getDataSetDemonstrativo()},
        parametros.get(), TLocalRelatorio::lDatabase, idModelo, "", "idFerias", "idFerias", "idFerias", "idFerias", "",
        "", "", "", "", 1, caminhoPDF, false);
}
