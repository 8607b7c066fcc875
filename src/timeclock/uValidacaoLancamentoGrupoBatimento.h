#pragma once
// Which punch group a person belongs to at a date, and the rules for changing a membership: the periods concerned
// must be neither closed nor blocked, the new membership is inserted, the previous one ended, and the person's
// registered group follows.
#include "DateTime.h"
#include "UGrupoBatimentoPonto.h"

#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TDataSet;
class TExADOQuery;

enum TTipoLancamentoGB
{
    tlIndividual,
    tlColetivo,
    tlNenhum
};
enum TTipoOperacao
{
    toInclusao,
    toExclusao,
    toRemocao,
    toNenhum
};
enum TOrigemProcessamento
{
    opAberturaPeriodo,
    opFechamentoPeriodo,
    opManutencaoPeriodo,
    opNenhuma
};

class TValidacaoLancamentoGrupoBatimento
{
public:
    // Reads and writes on `conexao`, inside whatever transaction it holds.
    TValidacaoLancamentoGrupoBatimento(TADOConnection& conexao, int pIDPessoa);

    // The membership covering the later of the date and the admission, the earliest first; id 0 when none.
    void SetObjGrupoBatimento(TDateTime dataReferencia);
    // The statement SetObjGrupoBatimento runs, unopened on the object's connection, for a caller that sends it with
    // others; lerObjGrupoBatimento takes the group from it once open.
    std::unique_ptr<TExADOQuery> consultaGrupoBatimento(TDateTime dataReferencia);
    void lerObjGrupoBatimento(TDataSet& q);
    const TGrupoBatimento* GetObjGrupoBatimento() const { return oGrupoBatimento.get(); }
    // The group at the date; 0 unless exactly one membership covers it.
    int GetIDGrupoBatimento(TDateTime dataReferencia);
    // "ID: n - name" with mostrarID; empty when none.
    std::string GetNomeGrupoBatimento(TDateTime dataReferencia, bool mostrarID);

    // Whether the launch may proceed; a refusal goes to the messages by the launch type.
    bool ValidarPeriodo(bool exibirMSG);
    void Inserir();
    void AtualizarDataFinal();
    void AtualizarGrupoBatimento();
    // The registered group of every member of a group on a period's last day follows its group of the next day.
    void SetNovoPeriodoPessoas(TDateTime pDataFim, int pIDGrupoBatimento, TOrigemProcessamento pOrigemProc);
    void Atualizar();
    void DesprocessarPeriodoPonto() {}
    void DesprocessarPeriodoColaborador() {}

    void SetIDPessoa(int pID) { idPessoa = pID; }
    void SetDataInicio(TDateTime pData) { dataInicio = DateOf(pData); }
    // A non-numeric text raises.
    void SetIDGrupoBatimentoLancamento(const std::string& pID);
    void SetIDGrupoBatimentoAtual(int pID) { idGrupoBatimentoAtual = pID; }
    void SetIDGrupoBatimentoAnterior(int pID) { idGrupoBatimentoAnterior = pID; }
    void SetIDLancamento(int pID) { idLancamento = pID; }
    void SetTipoOperacao(TTipoOperacao t) { tipoOperacao = t; }
    // A date text in the Brazilian format.
    void SetDataFim(const std::string& pData) { dataFim = pData; }
    void SetTipoLancamento(TTipoLancamentoGB t) { tipoLancamento = t; }
    void SetOrigemProcessamento(TOrigemProcessamento o) { origemProcessamento = o; }
    const std::vector<std::string>& GetErros() const { return erros; }
    const std::vector<std::string>& GetAvisos() const { return avisos; }
    bool GetAtualizarDataFinal() const { return atualizarDataFim; }
    bool GetPeriodoProcessado() const { return !IDsPeriodosProcessados.empty(); }
    bool GetColaboradorProcessado() const { return !IDsColabsProcessados.empty(); }
    std::string GetIDsPeriodosProcessados() const;
    std::string GetIDsPeriodosPessoasProcessados() const;
    int GetIDLancamento() const { return idLancamento; }

private:
    void AddMensagem(const std::string& mensagem);
    TDateTime dataFimComoData() const;

    TADOConnection& fConexao;
    int idPessoa = 0;
    int idGrupoBatimentoLancamento = 0, idGrupoBatimentoAtual = 0, idGrupoBatimentoAnterior = 0, idLancamento = 0;
    std::vector<int> IDsPeriodosProcessados, IDsColabsProcessados;
    TDateTime dataInicio;
    std::string dataFim;
    TTipoLancamentoGB tipoLancamento = tlNenhum;
    TTipoOperacao tipoOperacao = toNenhum;
    bool atualizarDataFim = false;
    std::vector<std::string> erros, avisos;
    TOrigemProcessamento origemProcessamento = opNenhuma;
    std::unique_ptr<TGrupoBatimento> oGrupoBatimento;
    // The members of a period update (id, group registered, group of the next day or -1).
    struct TMembro
    {
        int idPessoa, idGrupoCadastro, idGrupoFuturo;
    };
    std::vector<TMembro> membros;
};
