#pragma once
// The employee's climate surveys: the surveys in progress that reach him, named or anonymous, with the chosen one's
// description, deadline, kind and scope (hierarchies, departments, positions and functions), and its questionnaire,
// drawn and saved by the questionnaire engine: one page per category for a named survey, one page in anonymous mode
// for an anonymous one, whose respondent who already answered finds the thank-you message.
#include "wModeloHomeColaborador.h"

#include <memory>
#include <string>
#include <vector>

class TControlQuestionario;
class TDataSet;
class TIWBootstrapModalRH;
class TIWComboboxRH;
class TIWDBGridRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWMemoRH;

// The codes a scope filter holds: its stored text is what stands inside an SQL in-list ("'01','02'" or "01, 02"), cut
// at the commas, quotes and blanks taken off.
std::vector<std::string> codigosDoFiltro(const std::string& filtro);

class TWebHomeColaboradorPesquisaClima : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorPesquisaClima(TIWApplication& app);
    ~TWebHomeColaboradorPesquisaClima() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void cmbPesquisasChange();
    // Loads one of the listed surveys and its questionnaire.
    void consultarPesquisas(int idPesquisa);
    TControlQuestionario* questionario() const { return pesquisa.get(); }

    TIWComboboxRH* cmbPesquisas;
    TIWLabelRH* lblPesquisa;
    TIWMemoRH* txtDescricao;
    TIWLabelRH* lblDataLimite;
    TIWLabelRH* lblTipoPesquisa;
    TIWLabelRH* lblPaginacao;
    TIWBootstrapModalRH* regionFiltros;
    TIWDBGridRH* gridFiltros;
    TIWLabelRH* lblTituloFiltro;
    TIWLabelRH* lblIconeFiltro;

    // One scope filter: its label, its link and the rows it names.
    struct TFiltro
    {
        const char* coluna;
        const char* tabela;
        TIWLabelRH* rotulo;
        TIWLinkRH* link;
        std::vector<std::pair<std::string, std::string>> linhas;
    };
    const TFiltro& filtro(int indice) const { return filtros[static_cast<size_t>(indice)]; }

protected:
    std::string pontoAcesso() const override { return "pesquisa_clima"; }

private:
    void putPesquisas();
    void consultarAbrangencia();
    void limparAbrangencia();
    void mostrarFiltro(int indice);

    std::vector<int> idsPesquisas;
    std::vector<TFiltro> filtros;
    std::unique_ptr<TControlQuestionario> pesquisa;
    std::unique_ptr<TExADOQuery> qrPesquisa;
    std::unique_ptr<TDataSet> dataSetDados;
    std::unique_ptr<TDataSource> dsFiltros;
};
