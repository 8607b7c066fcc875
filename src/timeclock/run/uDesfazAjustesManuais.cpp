#include "uDesfazAjustesManuais.h"

#include "Variant.h"
#include "uConstantesPonto.h"
#include "uExceptions.h"
#include "uPoolConexao.h"

TDefazAjustesManuais::TDefazAjustesManuais(TForma forma, bool entrada_saida, bool batimentos, bool horarios)
    : fLease(wPoolConexao().obter(false)), fConexao(*fLease), forma(forma)
{
    montarInstrucoes(entrada_saida, batimentos, horarios);
}

TDefazAjustesManuais::TDefazAjustesManuais(TADOConnection& conexao, TForma forma, bool entrada_saida, bool batimentos,
                                           bool horarios)
    : fConexao(conexao), forma(forma)
{
    montarInstrucoes(entrada_saida, batimentos, horarios);
}

TDefazAjustesManuais::~TDefazAjustesManuais() = default;

void TDefazAjustesManuais::montarInstrucoes(bool entrada_saida, bool batimentos, bool horarios)
{
    if (forma != fPeriodo && forma != fPessoaPeriodo && forma != fIdRegistro)
        throw EBaseException("Forma de acesso inválida");

    std::vector<std::string_view> colunas;
    if (entrada_saida)
        colunas.insert(colunas.end(), ESP_REALIZADO_USR.begin(), ESP_REALIZADO_USR.end());
    if (batimentos)
        colunas.insert(colunas.end(), ESP_IGNORADO_USR.begin(), ESP_IGNORADO_USR.end());
    if (horarios)
        colunas.push_back("prog_idHorario_alt");
    // Without any group the update names no column and the database refuses it: every caller clears something.
    fTextoAjustes = "update pt_espelhoPonto set";
    for (size_t i = 0; i < colunas.size(); ++i)
        fTextoAjustes += std::string(" ") + std::string(colunas[i]) + (i + 1 < colunas.size() ? "= null," : "= null");
    fTextoAjustes += " where ";

    instrucaoAjustes = std::make_unique<TADOQuery>(&fConexao);
    instrucaoJustificativas = std::make_unique<TADOQuery>(&fConexao);
    instrucaoAusencias = std::make_unique<TADOQuery>(&fConexao);
    if (forma == fIdRegistro)
        return; // the id list goes into the texts when the list is known

    const std::string pessoa = forma == fPessoaPeriodo ? " and idPessoa=:P2" : "";
    instrucaoAjustes->setSQL(fTextoAjustes + "dataPonto >= :P0 and dataPonto <= :P1" + pessoa);
    instrucaoJustificativas->setSQL("delete from pt_justificativas where dataespelhoPonto >= :P0 and "
                                    "dataespelhoPonto <= :P1" +
                                    pessoa);
    // Only the absences that lie wholly inside the range.
    instrucaoAusencias->setSQL("delete from pt_ausencias where dataInicio >= :P0 and dataFim <= :P1" + pessoa);
}

void TDefazAjustesManuais::exigirForma(TForma esperada) const
{
    if (forma != esperada)
        throw EBaseException("Forma de acesso inválida");
}

void TDefazAjustesManuais::executarIntervalo(TDateTime dataInicio, TDateTime dataFim)
{
    for (TADOQuery* q : {instrucaoAjustes.get(), instrucaoJustificativas.get(), instrucaoAusencias.get()})
    {
        // Whole days: the mirror's days and the justified days carry no time.
        q->ParamByName("P0").setValue(Variant(DateOf(dataInicio)));
        q->ParamByName("P1").setValue(Variant(DateOf(dataFim)));
    }
    instrucaoAjustes->ExecSQL();
    instrucaoJustificativas->ExecSQL();
    instrucaoAusencias->ExecSQL();
}

void TDefazAjustesManuais::desfazerAjustesPeriodo(TDateTime dataInicio, TDateTime dataFim)
{
    exigirForma(fPeriodo);
    executarIntervalo(dataInicio, dataFim);
}

void TDefazAjustesManuais::desfazerAjustesPessoaPeriodo(int idPessoa, TDateTime dataInicio, TDateTime dataFim)
{
    exigirForma(fPessoaPeriodo);
    for (TADOQuery* q : {instrucaoAjustes.get(), instrucaoJustificativas.get(), instrucaoAusencias.get()})
        q->ParamByName("P2").setValue(Variant(idPessoa));
    executarIntervalo(dataInicio, dataFim);
}

void TDefazAjustesManuais::desfazerAjustesIdRegistro(int id)
{
    desfazerAjustesIdRegistro(std::vector<int>{id});
}

void TDefazAjustesManuais::desfazerAjustesIdRegistro(const std::vector<int>& idList)
{
    exigirForma(fIdRegistro);
    // An empty list names no row; "in ()" would only be refused by the database.
    if (idList.empty())
        return;
    std::string ids;
    for (const int id : idList)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    instrucaoAjustes->setSQL(fTextoAjustes + "id in (" + ids + ")");
    instrucaoJustificativas->setSQL(
        "delete from pt_justificativas where id in (select j.id from pt_justificativas j join pt_espelhoPonto e on "
        "e.idPessoa = j.idPessoa and e.dataPonto = j.dataEspelhoPonto where e.id in (" +
        ids + "))");
    // The one-day absences of each listed row's day.
    instrucaoAusencias->setSQL("delete from pt_ausencias where id in (select a.id from pt_ausencias a join "
                               "pt_espelhoPonto e on e.idPessoa = a.idPessoa and a.dataInicio >= e.dataPonto and "
                               "a.dataFim <= e.dataPonto where e.id in (" +
                               ids + "))");
    instrucaoAjustes->ExecSQL();
    instrucaoJustificativas->ExecSQL();
    instrucaoAusencias->ExecSQL();
}
