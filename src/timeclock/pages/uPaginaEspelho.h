#pragma once
// What the employee's and the manager's mirror pages share: the period totals, the irregularity filter, the
// justifications of the days shown, the small-screen pop-up of a day, the hour-bank summary lines and the panel of
// controls both pages build around one person's mirror.
#include "DataSet.h"
#include "DateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TConsultaEspelhoPonto;
class TExADOQuery;
class TIWAppForm;
class TIWComboboxRH;
class TIWDBGridRH;
class TIWDrawDbListRH;
class TIWHTMLTag;
class TIWLabelRH;
class TIWLinkRH;
class TItemBase;
class TStrings;

// Whole minutes as the mirror's totals show them: at least two digits of hours, ":" and the minutes, padded on the
// left with blanks to seven characters (450 gives "  07:30", 6000 gives " 100:00").
std::string textoTotalHoras(int64_t minutos);

struct TTotaisEspelho
{
    int64_t trabalhadas = 0;
    int64_t extras = 0;
    int64_t faltas = 0;
};
// Over every row of the mirror, filtered or not, in whole minutes (the calculation stores whole minutes).
TTotaisEspelho totaisEspelho(TDataSet& espelho);

// Keeps the days whose irregularity set has the code's bit; a code below 1 shows every day again.
void filtrarIrregularidade(TDataSet& espelho, int codigo);

// The person's justifications of the days in the range (idPessoaOrigem, idPessoa, data, horas, nome,
// acaoJustificativa), by day: the statement on `conexao`, not opened yet.
std::unique_ptr<TExADOQuery> consultaJustificativasEspelho(TADOConnection& conexao, int32_t idPessoa, TDateTime inicio,
                                                           TDateTime fim);

// The pop-up of a day on small screens: its text and hours, and the bank columns the period uses.
std::string popupDiaEspelho(TDataSet& espelho, const std::string& irregularidades, bool comCredito, bool comDebito);

// One line of the hour-bank summary: its description beside its hours.
void desenharLinhaBancoHoras(TIWHTMLTag& tag, TDataSet& bancoHoras);

// One person's mirror of a range as the mirror pages show it: the days (hour columns as clock times, each day's text
// in "descIrreg"), their justifications, the totals, the hour-bank summary and the optional columns in use.
struct TEspelhoPagina
{
    TEspelhoPagina();
    ~TEspelhoPagina();
    std::unique_ptr<TConsultaEspelhoPonto> consulta;
    std::unique_ptr<TExADOQuery> justificativas;
    TTotaisEspelho totais;
    // "E3S3E4S4BCBD" as far as the range uses them; empty without a range.
    std::string colunas;

    TDataSet* dias() const;
};
// The page's own reads that go to the server with the mirror's: made on the connection given, they are open and
// detached from it (it goes back to the pool) when the mirror is read.
using TLeiturasJuntas = std::function<std::vector<TADOQuery*>(TADOConnection&)>;
// Reads it on a connection lent for the call; the hour-bank summary goes to `bancoHoras`. A null range (no period)
// reads no days.
void carregarEspelhoPagina(TEspelhoPagina& espelho, TDataSet& bancoHoras, int32_t idPessoa, TDateTime inicio,
                           TDateTime fim, int idCompetenciaFolha, const TLeiturasJuntas& outras = {});

// Which page the mirror panel serves: the manager's grid has a column of badges after the pop-up's and writes the
// day's text as a link of its own; captions and the names of the hour-bank list and print link differ too.
enum class TLayoutEspelho
{
    colaborador,
    gestor,
};

// The controls both mirror pages build, under the names their templates use: the competence and irregularity
// combos, the days grid with its columns, the three totals, the hour-bank summary and the print link; and the mirror
// and hour-bank summary behind them. The page wires the events and keeps its own controls.
class TPainelEspelho
{
public:
    TPainelEspelho(TIWAppForm& pagina, TLayoutEspelho layout);
    ~TPainelEspelho();
    TPainelEspelho(const TPainelEspelho&) = delete;
    TPainelEspelho& operator=(const TPainelEspelho&) = delete;

    TIWComboboxRH* const periodo;
    TIWComboboxRH* const irregularidade;
    TIWDBGridRH* const grade;
    TIWLabelRH* const totalHorasTrab;
    TIWLabelRH* const totalExtras;
    TIWLabelRH* const totalFaltas;
    TIWDrawDbListRH* const bancoHoras;
    TIWLinkRH* const imprimir;

    // Reads the person's mirror of the range into the grid, the totals and the hour-bank summary (see
    // carregarEspelhoPagina); a null range shows no days.
    void carregar(int32_t idPessoa, TDateTime inicio, TDateTime fim, int idCompetenciaFolha,
                  const TLeiturasJuntas& outras = {});
    // Shows no mirror at all (no person chosen).
    void limpar();
    void zerarTotais();

    const TEspelhoPagina& espelho() const { return fEspelho; }
    TDataSet* dias() const { return fEspelho.dias(); }
    // The hour-bank summary when it has lines.
    bool temBancoHoras() const;

    // The code ("E3", "BD"...) of a grid column shown only when the range uses it; null for the other columns.
    const char* codigoColuna(int aCol) const;
    bool temColuna(const std::string& codigo) const;

    // Fills the irregularity combo with every irregularity, the first chosen.
    void carregarIrregularidades();
    // The irregularity chosen in the combo; null for the first entry (every day).
    const TItemBase* irregularidadeEscolhida() const;
    // Chooses the entry of that code, when the list holds it.
    void escolherIrregularidade(const std::string& codigo);
    // Keeps the days of the chosen irregularity.
    void filtrarDias();

    // Shows the hour-bank summary, or the page's region `regiaoSemSaldo` when there is none.
    void mostrarBancoHoras(TIWAppForm& pagina, const char* regiaoSemSaldo);

private:
    TLayoutEspelho fLayout;
    TEspelhoPagina fEspelho;
    TDataSet fBancoHoras;
    TDataSource fDsDias;
    TDataSource fDsBancoHoras;
    std::unique_ptr<TStrings> fIrregularidades;
};
