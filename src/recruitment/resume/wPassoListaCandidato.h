#pragma once
// The base of the résumé steps that keep several rows of the candidate (courses, previous jobs, desired positions):
// the rows are edited in memory (TListaPasso) and written when the step saves, after the candidate's row. The grid's
// links carry the row's tmpid (or key) in their hint only, so a forged event can only name a row the page holds.
// Courses and jobs share besides the entry and exit month and year boxes and the country list.
#include "IWDBGridsRH.h"
#include "uListaPasso.h"
#include "uPeriodoCurriculo.h"
#include "wCadastroCandidato.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class TIWDBGridRH;
struct TIWDBGridColumn;
struct TIWGridCell;

class TPassoListaCandidato : public TwebCadastroCandidato
{
public:
    TPassoListaCandidato(TIWApplication& app, const char* tabela);
    ~TPassoListaCandidato() override;

    void IWAppFormRender() override;
    void salvar() override;

    TListaPasso lista;
    TDataSource dsLista;
    TIWDBGridRH* grade = nullptr;
    TIWLinkRH* lnkAdicionar = nullptr;

    // The period boxes (courses and jobs only).
    TIWEditRH* txtMesEntrada = nullptr;
    TIWEditRH* txtAnoEntrada = nullptr;
    TIWEditRH* txtMesSaida = nullptr;
    TIWEditRH* txtAnoSaida = nullptr;
    TIWComboboxRH* cmbPais = nullptr;
    // "Today" of the durations the grid shows, read once per render.
    TDateTime hojeGrade;

    // "Editar": the row's values go to the boxes and "Adicionar" reads "Salvar" until the row is written.
    void lnkGridEditar(TIWControl* sender);
    // "Excluir": the row goes from memory only.
    void lnkGridClick(TIWControl* sender);

protected:
    // The columns the step writes to its table (besides the owner and the id).
    virtual std::vector<std::string> colunasGravadas() const = 0;
    // Runs before the grid draws, once per render: the names the grid shows are read here for all rows at once.
    virtual void lerNomesGrade() {}
    // Puts the values of the current row into the boxes ("Editar").
    virtual void mostrarLinha() {}

    // Copies the stored rows into memory, once per page.
    void carregarLista();
    TIWDBGridRH* criarGrade(const char* nome, std::vector<TIWDBGridColumn> colunas,
                            std::function<void(TIWGridCell& cell, int aRow, int aCol)> desenhar);
    // The grid's links of the current row.
    TIWGridLink linkEditar(const std::string& chave);
    TIWGridLink linkExcluir(const std::string& chave);
    // The "Editar" or "Excluir" cell of the current row (no link on a row without tmpid).
    void celulaLink(TIWGridCell& cell, bool editar);
    // Goes back to adding: caption "Adicionar", no row being changed.
    void modoAdicionar();

    // The row being added (a new one) or changed (the one "Editar" picked), in edit state.
    TDataSet& linhaEditada();
    // Ends the row: posted when valid (with the typed period, for the steps that have one), dropped (the boxes keep
    // their texts) when not.
    bool concluirLinha(bool valida);
    bool concluirLinhaPeriodo(bool valida);
    // Labels of the form: name, caption and the hint that marks them for the mandatory fields.
    void criarRotulos(std::initializer_list<std::array<const char*, 3>> rotulos);
    // The period texts of the current in-memory row, as the grid shows them.
    std::string textoEntradaLinha();
    std::string textoSaidaLinha();
    std::string textoTempoLinha();

    // Period boxes and country list, for the steps that have them.
    void criarPeriodo(int ordemMesEntrada, int ordemAnoEntrada, int ordemMesSaida, int ordemAnoSaida);
    TPeriodoDigitado periodoDigitado() const;
    void escreverPeriodo(TDataSet& ds) const;
    void mostrarPeriodo(TDataSet& ds);
    void limparPeriodo();
    TIWControl* caixaPeriodo(TCaixaPeriodo c) const;
    // Fails with the first period check that fails.
    bool validarPeriodoDigitado();
    bool validarOrdemMeses();
    void selecionarPais(const std::string& nome);
    void selecionarBrasil() { selecionarPais("Brasil"); }
    // The grid's small-screen block with the entry and exit month/year (and more lines, when given).
    std::string popupPeriodo(TDataSet& ds, const std::vector<std::pair<std::string, std::string>>& mais = {});
};

// Key and name pairs read by the program's own statement, which takes the keys as the text array $1 and answers the
// key and the name in its first two columns: one query for all the rows of a grid.
std::map<std::string, std::string> lerNomes(const std::string& sql, const std::vector<std::string>& chaves);
// The distinct non-empty trimmed texts of a column over the in-memory rows.
std::vector<std::string> valoresColuna(TDataSet& ds, const std::string& coluna);
// Selects the item of that text (none when absent).
void selecionarTexto(TIWComboboxRH* combo, const std::string& texto);
