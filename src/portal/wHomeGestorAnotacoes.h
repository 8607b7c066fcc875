#pragma once
// The manager's dated notes about his team members: praise, reprimand and comment. He reads every note about a
// member of his teams, whoever wrote it, and adds, changes and deletes only his own; a second list shows the last ten
// notes he wrote.
#include "wModeloHomeGestor.h"

#include <memory>

class TIWBootstrapModalRH;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWDBImageRH;
class TIWDBLabelRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWMemoRH;
class TIWRadioButtonRH;
struct TIWGridCell;

class TWebHomeGestorAnotacoes : public TWebModeloHomeGestor
{
public:
    // The longest note the table keeps.
    static constexpr size_t kTamanhoMaximo = 1000;

    explicit TWebHomeGestorAnotacoes(TIWApplication& app);
    ~TWebHomeGestorAnotacoes() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void putPessoas();
    void putFiltro();
    void carregarAnotacoes(const std::string& idColab, const std::string& filtro);
    void carregarUltimasAnotacoes();
    void carregarDadosPessoais();
    // Writes the note (a new one without id); answers whether anything was written.
    bool adicionarEditarAnotacao(const std::string& idPessoa, const std::string& idAnotacao);
    void limparcampos();
    void controleCampos(bool habilitar);
    static std::string getSpanAnotacao(const std::string& tipo);
    static std::string textTipoAnotacao(const std::string& tipo);

    void cmbPessoasChange();
    void cmbFiltroChange();
    void lnkAdicionarAnotacaoClick();
    void clickAdicionar();
    void clickCancelar();
    void lnkGridEditar(TIWControl* sender);
    void lnkGridExcluir(TIWControl* sender);

    std::unique_ptr<TDataSource> dsAnotacoes;
    std::unique_ptr<TDataSource> dsPessoa;
    std::unique_ptr<TDataSource> dsUltimasAnotacoes;
    TIWLinkRH* lnkAdicionarAnotacao;
    TIWDBGridRH* dbgAnotacoes;
    TIWDBComboboxGroupRH* cmbPessoas;
    TIWComboboxRH* cmbFiltro;
    TIWDBLabelRH* lblNome;
    TIWDBLabelRH* lblApelido;
    TIWDBLabelRH* lblDataNascimento;
    TIWDBLabelRH* lblEscolaridade;
    TIWLabelRH* lblEstadoCivil;
    TIWDBImageRH* imgProfile;
    TIWBootstrapModalRH* regionAnotacoes;
    TIWEditRH* txtNomePessoa;
    TIWMemoRH* txtDescricao;
    TIWEditRH* txtDataAnotacao;
    TIWRadioButtonRH* rabTipoElogio;
    TIWRadioButtonRH* rabTipoRepreensao;
    TIWRadioButtonRH* rabTipoComentario;
    TIWDBGridRH* dbgUltimasAnotacoes;

    std::string idPessoa;
    bool edicao = false;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override;
    void esquecerMembroGuardado() override;

private:
    // No member chosen: nothing about anybody shown, the filter back on "Todos".
    void limparEscolha();
    void dbgAnotacoesRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgUltimasAnotacoesRenderCell(TIWGridCell& cell, int aRow, int aCol);
    // The note, when it is the manager's own and about a member of his teams; read anew from the table.
    bool anotacaoPropria(int64_t idAnotacao);

    std::unique_ptr<TDataSet> qryAnotacoes;
    std::unique_ptr<TDataSet> qryPessoa;
    std::unique_ptr<TDataSet> qryUltimas;
    // The note the dialog shows while editing.
    int64_t idAnotacaoAberta = 0;
};
