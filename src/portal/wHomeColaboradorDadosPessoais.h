/*
 * Declares three portal pages on top of TWebModeloHomeColaborador, each naming its own access key
 * through pontoAcesso. The first two also choose the employee fields they work with through
 * camposColaborador, while the movements page keeps the base's choice and brings its own query,
 * data source and grid. The personal data page is the one that carries an edit state.
 */
#pragma once
// The employee's personal data, address and contacts; the six contact fields are the only part of his own record an
// employee changes ("Alterar", then "Salvar" or "Cancelar").
#include "wModeloHomeColaborador.h"

class TIWDBGridRH;
class TIWDBLabelRH;
class TIWEditRH;
class TIWLabelRH;

class TWebHomeColaboradorDadosPessoais : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorDadosPessoais(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void setEdicao(bool edicao);
    bool validar();
    void lnkSalvarClick();

    TIWDBImageRH* imgColaborador;
    TIWLabelRH *lblEstadoCivil, *lblTelefone, *lblCelular;
    TIWDBLabelRH *lblEmailPessoal, *lblRamal;
    // Each phone takes two boxes, which together with the e-mail and ramal boxes makes up the six
    // editable fields.
    TIWEditRH *txtEmailPessoal, *txtTelefoneDDD, *txtTelefoneNumero, *txtCelularDDD, *txtCelularNumero, *txtRamal;
    TIWLinkRH *lnkSalvar, *lnkCancelar, *lnkAlterar;

protected:
    std::string pontoAcesso() const override { return "dados_pessoais"; }
    std::string camposColaborador() const override { return camposCadastroCompleto(); }

private:
    TIWDBLabelRH* rotulo(const std::string& nome, const std::string& campo);
    TIWEditRH* caixa(const std::string& nome, const std::string& css, int tamanho);
    TContatoColaborador contatoDigitado() const;
    // Starts false, so a newly created page is not in edit mode.
    bool fEdicao = false;
};

// The identity and work documents of the employee, read only.
class TWebHomeColaboradorDadosDocumentos : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorDadosDocumentos(TIWApplication& app);
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

protected:
    std::string pontoAcesso() const override { return "dados_documentos"; }
    std::string camposColaborador() const override { return camposCadastroCompleto(); }

private:
    std::vector<std::pair<TIWLabelRH*, std::string>> fCampos;
    TIWLabelRH *lblIdentidadeEstado, *lblCTPSEstado, *lblCPF, *lblPIS;
};

// The employee's situation movements (leaves, absences...).
class TWebHomeColaboradorMovimentacoes : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorMovimentacoes(TIWApplication& app);
    ~TWebHomeColaboradorMovimentacoes() override;
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWDBGridRH* dbgMovimentacoes;

protected:
    std::string pontoAcesso() const override { return "fol_movimentacoes"; }

private:
    std::unique_ptr<TDataSource> dsMovimentacoes;
    // Members are destroyed in reverse order of declaration, so this query goes before
    // dsMovimentacoes; the source must let go of it before that happens.
    std::unique_ptr<TExADOQuery> qryMovimentacoes;
};
