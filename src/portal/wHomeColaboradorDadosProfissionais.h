/*
 * Declares three pages that take the employee from TWebModeloHomeColaborador and add no editing of
 * their own. Contract and salary data ask for the complete set of employee fields; trainings keep
 * the base's choice and rely on a separate query.
 */
#pragma once
// The employee's read-only professional pages: contract data, salary (composition and changes) and trainings.
#include "wModeloHomeColaborador.h"

class TIWDBGridRH;
class TIWDBLabelRH;
class TIWLabelRH;

class TWebHomeColaboradorDadosProfissionais : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorDadosProfissionais(TIWApplication& app);
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // These are plain labels, not bound ones: their captions are worked out from codes at each
    // render.
    TIWLabelRH *lblTipoAdmissao, *lblVinculo, *lblCategoria, *lblOcorrencia, *lblMesDesconto, *lblTipoPessoa;

protected:
    std::string pontoAcesso() const override { return "dados_profissionais"; }
    std::string camposColaborador() const override { return camposCadastroCompleto(); }
};

class TwebHomeColaboradorDadosSalariais : public TWebModeloHomeColaborador
{
public:
    explicit TwebHomeColaboradorDadosSalariais(TIWApplication& app);
    ~TwebHomeColaboradorDadosSalariais() override;
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWLabelRH *lblTipoSalario, *lblRemuneracao, *lblPercRemuneracao;
    TIWDBGridRH *dbgComposicao, *dbgAlteracaoSalarial;

protected:
    std::string pontoAcesso() const override { return "dados_salariais"; }
    std::string camposColaborador() const override { return camposCadastroCompleto(); }

private:
    std::unique_ptr<TDataSource> dsComposicaoSalarial, dsAlteracaoSalarial;
    // Held as members because the data sources still point at them after IWAppFormRender returns.
    // Being declared after the sources, they are destroyed first, which is why the destructor
    // unlinks them.
    std::unique_ptr<TExADOQuery> qryComposicao, qryAlteracao;
};

class TWebHomeColaboradorDadosTreinamentos : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorDadosTreinamentos(TIWApplication& app);
    ~TWebHomeColaboradorDadosTreinamentos() override;
    void IWAppFormRender() override;

    TIWDBGridRH* dbGridHistoricoTreinamento;

protected:
    std::string pontoAcesso() const override { return "dados_treinamento"; }

private:
    // The grid reaches the query only through this source; the destructor separates the two before
    // either is freed.
    std::unique_ptr<TDataSource> dsCursoFormHist;
    std::unique_ptr<TExADOQuery> qryTreinamentos;
};
