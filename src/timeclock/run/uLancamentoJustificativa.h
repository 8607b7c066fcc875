#pragma once
// The business object behind the manager's justification page: for one mirror day of one employee it offers the
// justification types that fit the day, works out how many hours the chosen type can justify (clock hours and hours
// weighted by the type's coefficient), validates a launch, writes, edits or deletes the day's justifications with
// their audit records and recalculates the employee's mirror. Each action is one transaction on one connection (a
// savepoint when the caller holds a transaction), under the employee's processing lock, which is let go only after
// the commit; a refused or failing action leaves nothing behind.
//
// Debug lines go to the justification category of the debug log.
#include "ADOQuery.h"
#include "DateTime.h"
#include "uConstantesPonto.h"

#include <memory>
#include <string>
#include <vector>

class TLancamentoJustificativa
{
public:
    explicit TLancamentoJustificativa(const std::string& nomeClassOwner);
    ~TLancamentoJustificativa();
    TLancamentoJustificativa(const TLancamentoJustificativa&) = delete;
    TLancamentoJustificativa& operator=(const TLancamentoJustificativa&) = delete;

    // The caller's mirror data set, standing on the day (not owned).
    void setEspelhoPonto(TDataSet* query) { dsEspelhoPonto = query; }
    void setPeriodo(int idPeriodo, TDateTime dtIni, TDateTime dtFim);
    void setIdGestor(int id) { fIdGestor = id; }
    void setIdUsuario(int id) { fIdUsuario = id; }
    void setIdJustificativa(int id) { fIdJustificativa = id; }
    void setAlteracao(bool alteracao) { fAlteracao = alteracao; }
    void setQtdHorasAJustificar(TDateTime horas) { horasAJustificar = horas; }
    void setQtdHorasAJustificarReais(TDateTime horas) { horasAJustificarReais = horas; }
    void setQtdHorasJustificadas(TDateTime horas) { horasJustificadas = horas; }
    void setDadosLog(const std::string& titulo, const std::string& dadosColaborador);

    // The types offered for the day set when first asked.
    TDataSet* getDataSetJustificativas();
    TDataSet* getJustficativasCadastradas() { return tmpJustificativas.get(); }
    const std::vector<std::string>& getErros() const { return fErrosLanc; }
    TDateTime getQtdHorasJustificaveis() const { return horasJustificaveis; }
    TDateTime getQtdHorasJustificaveisReais() const { return horasJustificaveisReais; }
    const std::string& getTipoJustificativa() const { return tipoJustificativa; }
    const std::string& getSiglaJustificativa() const { return SiglaAcao; }
    TTipoDia getTipoDia();

    // Chooses a type (0 keeps the offered types' current row), fills the hours it offers and answers its action's
    // description.
    std::string getAcaoJustificativa(int idTabJust);
    // The weighted hours of clock hours typed by the manager; may lower the clock hours.
    TDateTime getQtdHorasCoeficiente(TDateTime& qtdHorasReais);
    std::string getDescEstagioProc(int idTabJust);

    TDataSet* montarJustificativas();
    // Validates and launches (a new row, or the edited one). False with the messages in getErros when refused.
    bool lancarJustificativa(const std::string& observacao, bool calcularPonto);
    // Deletes one of the day's justifications, or every one marked `selecionado`; a refusal raises with its message.
    void excluirJustificativa(int idJustificativa, bool calcularPonto);
    void excluirVariasJustificativas(bool calcularPonto);
    void reiniciarDados();
    // Recalculates the employee in each punch group's period that holds the day.
    void recalcularEspelhoPonto();

    bool validar();

private:
    struct TPeriodoGrupo
    {
        int idGrupo = 0;
        int idPeriodo = 0;
        TDateTime inicio, fim;
        bool aberto = true; // neither closed nor blocked, and the employee not blocked in it
    };

    int idPessoa() const;
    TDateTime dataPonto() const;
    TDateTime horasColuna(const char* coluna) const;
    void log(const std::string& linha) const;
    std::vector<TPeriodoGrupo> periodosDoDia(TADOConnection& conexao) const;
    void recalcularEspelhoPonto(TADOConnection& conexao);
    // The rights every write needs: the employee is the manager's (or the manager himself where allowed), and the
    // day's periods are open. Messages are appended.
    void validarDireitos(TADOConnection& conexao, std::vector<std::string>& erros) const;
    // The same for a deletion: the first refusal is raised.
    void exigirDireitos() const;
    // The message why this manager may not change the justification, or empty.
    std::string validarDono(const TDataSet& linha) const;
    // Runs `acao` under the employee's lock and one transaction, with the launch's failure handling.
    template <typename F> void executarAcao(const std::string& prefixo, F&& acao);

    TDateTime horasJustificaveis;
    TDateTime horasJustificadas;
    TDateTime horasAJustificar;
    TDateTime fDtIni, fDtFim;
    TDateTime horasJustificaveisReais;
    TDateTime horasAJustificarReais;
    std::unique_ptr<TDataSet> dsTabJustificativas;
    TDataSet* dsEspelhoPonto = nullptr;
    std::string tipoJustificativa = "N";
    std::string fNomeClasseOwner;
    std::string fObservacao;
    std::string fTitulo = "Justificativa - Portal Web";
    std::string fDadosColaborador;
    std::vector<std::string> fErrosLanc;
    int fIdPeriodo = 0;
    int fIdUsuario = 0;
    int fIdJustificativa = 0;
    int fIdTabJustificativa = 0;
    int fIdGestor = 0;
    bool fAlteracao = false;
    std::unique_ptr<TDataSet> tmpJustificativas;
    std::string SiglaAcao;
};
