#pragma once
// What a DIRF run needs to know, gathered in one object so that the computation and the statement values never read a
// screen, a settings row or a web session: the calendar year, the parameter dataset, the kind of run, the extra
// person filter and the optional conference outputs of the desktop programs.
#include "Currency.h"
#include "DataSet.h"

#include <cstdint>
#include <memory>
#include <string>

class THierarquia;
class TADOConnection;
// The desktop programs' file-save dialog; the server has none, the type only keeps the adapter's shape.
class TSaveDialog;

class TDirfAdapterAbstract
{
public:
    virtual ~TDirfAdapterAbstract();

    virtual std::string getAnoCalendario() = 0;
    virtual TDataSet& getTabelaDirf() = 0;
    virtual bool getDirfConferencia() = 0;
    // "P" runs over the employees' alimony pensioners; any other text over the employees.
    virtual std::string getTipoGeracao() { return {}; }
    virtual bool getCondicaoGerarRegistroColaborador(Currency rendimentoTributavel, Currency impostoRetido) = 0;
    virtual TDataSet* getImpressaoConferencia() = 0;
    virtual TDataSet* getImpressaoConferencia13() = 0;
    // Empty, or a condition that begins with "and" over `pessoas` as p.
    virtual std::string getFiltroExtra() { return {}; }
    virtual std::string getOrdenacao() = 0;
    // Empty, or a parenthesised list of payment-group ids.
    virtual std::string getIdInGrupoPagamento() = 0;
    virtual int getTamanhoNivelDepartamento() = 0;
    virtual TSaveDialog* getDlgSaveDialog() = 0;
    virtual bool getPessoaJuridica() = 0;
    virtual bool isImpressao() { return false; }

    // The establishment of the parameter dataset's `codHierarquia`, loaded on the first call and kept.
    THierarquia& getHierarquia(TADOConnection& conexao);

private:
    std::unique_ptr<THierarquia> hierarquia;
};

// The portal's adapter: one employee (or every registration that shares the employee's CPF) and one calendar year,
// a parameter dataset built in memory, no dialog and no conference tables.
class TDirfAdapterPortal : public TDirfAdapterAbstract
{
public:
    TDirfAdapterPortal();
    ~TDirfAdapterPortal() override;

    void setIdPessoa(int64_t v) { idpessoa = v; }
    void setAnoCalendario(const std::string& v) { anoCalendario = v; }
    void setCodHierarquia(const std::string& v) { codHierarquia = v; }
    void setTipoInscricao(const std::string& v) { tipoInscricao = v; }
    void setCpfColab(const std::string& v) { cpfColab = v; }
    void setTipoPessoa(const std::string& v) { tipoPessoa = v; }
    void setTipoGeracao(const std::string& v) { tipoGeracao = v; }
    void setCentralizada(bool v) { centralizada = v; }
    // The connection the CPF filter reads on; without one the pool lends one.
    void setConexao(TADOConnection* conexao) { fConexao = conexao; }
    bool checarRendimento() const { return fChecarRendimento; }
    void setChecarRendimento(bool v) { fChecarRendimento = v; }

    std::string getAnoCalendario() override { return anoCalendario; }
    TDataSet& getTabelaDirf() override;
    bool getDirfConferencia() override { return false; }
    std::string getTipoGeracao() override { return tipoGeracao; }
    bool getCondicaoGerarRegistroColaborador(Currency, Currency) override { return true; }
    TDataSet* getImpressaoConferencia() override { return nullptr; }
    TDataSet* getImpressaoConferencia13() override { return nullptr; }
    std::string getFiltroExtra() override;
    std::string getOrdenacao() override { return {}; }
    std::string getIdInGrupoPagamento() override { return {}; }
    int getTamanhoNivelDepartamento() override { return 0; }
    TSaveDialog* getDlgSaveDialog() override { return nullptr; }
    bool getPessoaJuridica() override { return tipoInscricao != "2"; }
    bool isImpressao() override { return true; }

private:
    int64_t idpessoa = 0;
    std::string anoCalendario;
    std::string codHierarquia;
    std::string tipoInscricao;
    std::string cpfColab;
    std::string tipoPessoa;
    std::string tipoGeracao;
    std::unique_ptr<TDataSet> tabelaDirf;
    bool fChecarRendimento = false;
    bool centralizada = false;
    TADOConnection* fConexao = nullptr;
};
