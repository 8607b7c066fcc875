#pragma once
// The lowest stage of the time-clock calculation: the run's period and filters, the people of its punch groups, the
// time periods of a competence, the provisional badges and the punch-group range that the later stages embed. Every
// statement runs on the caller's connection, inside whatever transaction it holds.
#include "DateTime.h"

#include <memory>
#include <string>

class TADOConnection;
class TExADOQuery;
class TQueryBuilder;

class TBatimentos
{
public:
    // Reads how the clock identifies a person ("C" badge, "F" CPF, "M" registration code, "P" PIS); "F" when the
    // general parameters have no row or an empty value.
    explicit TBatimentos(TADOConnection& conexao);
    virtual ~TBatimentos();
    TBatimentos(const TBatimentos&) = delete;
    TBatimentos& operator=(const TBatimentos&) = delete;

    void setColaborador(int idPessoa) { fIdPessoa = idPessoa; }
    // The whole days of the range; the person's effective range starts as the same.
    void setPeriodo(TDateTime dataInicio, TDateTime dataFim);
    virtual void setPessoaProc(int idPessoa) { idPessoaProc = idPessoa; }
    void setCargo(const std::string& codigo);
    void setDepartamento(const std::string& codigo);
    void setHierarquia(const std::string& codigo);
    // A comma-separated list of group ids, used when no single group is set; anything but integers is refused.
    void setIdsGruposBatimento(const std::string& ids);
    // A positive integer (blanks around it allowed) selects that group; anything else sets none.
    void setGrupoBatimento(const std::string& grupoBatimento);
    // One of `partes` parts of a collective run's people (by the rest of the person's id), for a part that runs
    // beside the others on a connection of its own; one part (the default) is every person.
    void setParte(int parte, int partes);
    // The person column by which the people of the run are ordered ("p.cpf"), or empty when they are not.
    std::string colunaOrdemPessoas() const;

    // The time periods of one clock competence.
    void carregarPeriodos(int idCompetencia);
    // The people of the run: with punch control, and with access or meal control when asked.
    void carregarPessoas(bool acesso, bool refeicao);
    // The provisional badges valid on at least one day of the range (of the person filter, when set).
    void carregarCrachasProvisorios(TDateTime dataInicio, TDateTime dataFim);
    // The SQL of the punch-group assignments of the run's period, clipped to the period, for open and unlocked
    // periods; other stages embed it as the derived table "gb". The clock competence is the session's.
    std::string getConsultaGruposBatimentos(bool allFields);
    std::string getConsultaGruposBatimentos(bool allFields, int idCompetenciaPonto);

    virtual void fecharConsultas();

    TExADOQuery* getPessoas() const { return pessoas.get(); }
    TExADOQuery* getPeriodos() const { return periodos.get(); }
    TExADOQuery* getCrachasProvisorios() const { return crachasProvisorios.get(); }
    char getIdentificador() const { return fIdentificador; }
    TDateTime getDataInicio() const { return fDataInicio; }
    TDateTime getDataFim() const { return fDataFim; }
    int getIdPessoaProc() const { return idPessoaProc; }

protected:
    virtual void aplicarFiltrosAdicionais(TQueryBuilder& builder);
    // " and <coluna> % partes = parte" for a part of a collective run, else empty.
    std::string filtroParte(const std::string& coluna) const;
    // A query of the statement on the run's connection, not yet opened.
    std::unique_ptr<TExADOQuery> novaConsulta(const std::string& sql) const;

    TADOConnection& fConexao;
    TDateTime fInicioPeriodoColaborador;
    TDateTime fFimPeriodoColaborador;
    TDateTime fDataInicio;
    TDateTime fDataFim;
    std::string codDepartamento;
    std::string codHierarquia;
    std::string codCargo;
    std::string idsGruposBatimento;
    int idGrupoBatimento = 0;
    int fIdPessoa = 0;
    int idPessoaProc = 0;
    int fIDPeriodo = 0;
    std::unique_ptr<TExADOQuery> pessoas;
    std::unique_ptr<TExADOQuery> batimentos;
    std::unique_ptr<TExADOQuery> crachasProvisorios;
    std::unique_ptr<TExADOQuery> periodos;
    int fParte = 0;
    int fPartes = 1;
    char fIdentificador = 'F';
    char fIdentificadorRelogio = '\0';
};
