#pragma once
// Punch fitting: the raw clock punches of a person are given to the eight programmed slots of each mirror day, the
// repeated and out-of-order ones are set aside as ignored, and pre-marked interval punches are inserted where the
// schedule allows them. The punch group's tolerances, limits and switches are read here for the later stages.
//
// The person's whole range lives in memory as a slot program (8 slots a day, plus a projected day after the range
// that catches the next day's punches without writing them); the punches are walked once, in time order, and each
// search goes forward only from the last slot filled.
#include "Variant.h"
#include "uControleIgnorados.h"
#include "uPontoProgramado.h"

#include <array>
#include <set>
#include <string>
#include <vector>

class TDataSet;

// A tolerance or limit: a time of day cut to the minute, or the integer 1 when the group leaves it unset.
using TValorLimite = Variant;

struct TCarencia
{
    std::string regra = "1";
    TValorLimite extra, atraso, adicional, repeticao;
};

struct TLimite
{
    TValorLimite extraRegular, atrasoDiario, extraDiario;
    TValorLimite abonoMensal; // not read from the group
};

struct TControles
{
    TCarencia carencia;
    TLimite limite;
    bool horarioFlexivel = false;
    bool intervaloFlexivel = false;
    bool processarPonto = false;
    bool calcularEventos = false;
    bool controlaIntervalo = false;
    bool controlaRefeicao = false;
    bool extraIntervalo = false;
    bool domingoExtra = false;
    bool aplicarRedutorHENoturna = false;
    bool calcularHoraNoturnaReduzida = false;
    double coeficienteHoraNoturna = 0;
};

// The factor of the reduced night hour: by law a night hour lasts 52 min 30 s, so 60 / 52.5 clock hours pay 8 / 7.
// A group that asks for the reduced hour without stating its own factor gets this one.
inline constexpr double FATOR_HORA_NOTURNA_REDUZIDA = 60.0 / 52.5;

// The limit tests, on values cut to the minute with their days kept. An unset limit is always exceeded, never
// within, and reached as if it were one day; a Null limit is always reached.
bool superaLimite(const TValorLimite& limite, TDateTime valor);
bool menorIgualLimite(const TValorLimite& limite, TDateTime valor);
bool igualOuSuperaLimite(const TValorLimite& limite, TDateTime valor);

// One programmed slot of the person's range.
struct TAjuste
{
    int dia = 0;     // the day's index in the program
    int posicao = 0; // 0 to 7, the slot order of the mirror's columns
    TDateTime programado;
    TDateTime realizado; // zero: no punch
    bool incluidoPeloUsuario = false;
    bool intervalo = false;     // borders an interval of code "P" or "I"
    bool preAssinalado = false; // borders a pre-marked interval ("P")
    bool descanso = false;      // borders a rest ("D")
    bool ficticio = false;      // no programmed time: `programado` is a projection
    bool ajustado = false;      // the mirror already held the punch when the day was laid down
    bool folga = false;
    bool diaProjetado = false;
    bool folgaComHorario = false;
};

struct TDiaAjuste
{
    int64_t idEspelho = 0;
    TDateTime dataReferencia;
    TDateTime duracaoIntervalo;
    int buracos = 0; // slots skipped while fitting
};

// What the programmed-day stage laid on one day, as the fitting reads it.
struct TDiaProgramado
{
    int64_t idEspelho = 0;
    TDateTime dia;
    std::array<std::optional<TDateTime>, 8> programado;
    std::array<THorarioSlot, 8> horario; // the schedule's times
    bool folga = false;
    std::array<std::string, 3> intervalos; // the schedule's three interval codes
    std::array<std::optional<TDateTime>, 8> realizado;
    TDateTime duracaoIntervalo;
};

class TProgramacao
{
public:
    // Room for the days of the range and the projected day after it; no days: empty.
    void iniciar(int dias);
    bool vazia() const { return fDias.empty(); }
    int diasDoPeriodo() const { return fDias.empty() ? 0 : static_cast<int>(fDias.size()) - 1; }
    // Records day `d` of the range; the last day also fills the projected day.
    void setDia(int d, const TDiaProgramado& dia);

    std::vector<TAjuste>& ajustes() { return fAjustes; }
    const std::vector<TAjuste>& ajustes() const { return fAjustes; }
    std::vector<TDiaAjuste>& dias() { return fDias; }
    TAjuste& slot(int dia, int posicao) { return fAjustes[static_cast<size_t>(8 * dia + posicao)]; }

private:
    TDateTime projetadoNaoFicticio(int dia, int posicao) const;

    std::vector<TAjuste> fAjustes;
    std::vector<TDiaAjuste> fDias;
};

// A punch as the fitting walks them: date and time together.
struct TBatimentoBruto
{
    TDateTime momento;
    bool infoUsuario = false;
};

// The text form of a placed punch, to the second.
int64_t chaveBatimento(TDateTime momento);

// Fits the person's punches (in time order, none before the range) to the program. `ajustados` holds the punches
// already in the mirror next to the range; the ignored punches go to `ignorados`, which is emptied first.
void ajustarMarcacoes(TProgramacao& programacao, const std::vector<TBatimentoBruto>& batimentos, TDateTime fimEfetivo,
                      const TValorLimite& repeticao, const std::set<int64_t>& ajustados, TControleIgnorado& ignorados);

// Which empty pre-marked slots of a day get their punch, given which slots hold one: an interval's exit needs the
// entry before it, its entry the punch that closes it.
bool slotPreAssinalavel(int posicao, const std::array<bool, 8>& realizado, const std::array<bool, 8>& preAssinalado);

class TAjusteBatimentos : public TPontoProgramado
{
public:
    TAjusteBatimentos(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim);
    ~TAjusteBatimentos() override;

    void carregarConsultas() override;
    void fecharConsultas() override;

    // Reads the controls from the row of `grupoBatimento` on which the caller stands.
    void definirLimitesCarencias();
    // Fits the current person's punches.
    void ajustarBatimentos();
    // Writes the fitted, ignored and pre-marked punches of the mirror day on which `espelho` stands; the caller has
    // the row in edit state and posts it.
    void gravarAjustesDia();
    // A pre-marked punch of the current person at the programmed time; false when the person has no badge number.
    bool inserirBatimentoPreAssinalado(TDateTime programado);
    void associarBatimentoColaborador();
    void excluirBatimentosPreAssinalados();
    void ultimosBatimentosAjustados();

    const TControles& getControles() const { return controles; }
    TExADOQuery* getGrupoBatimento() const { return grupoBatimento.get(); }
    TExADOQuery* getBatimentos() const { return batimentos.get(); }
    const TProgramacao& getProgramacao() const { return programacao; }

protected:
    void startProgramado(bool temProgramado) override;
    void setDiaProgramado(TField* interv1, TField* interv2, TField* interv3, TField* duracao) override;

    TField* batIdPessoa = nullptr;
    TField* batData = nullptr;
    TField* batHora = nullptr;
    TField* batInfo = nullptr;
    TControleIgnorado batimentosIgnorados;
    std::unique_ptr<TExADOQuery> ultimoBatimento;
    std::set<int64_t> batimentosAjustados;
    TProgramacao programacao;
    TControles controles;
    std::unique_ptr<TExADOQuery> grupoBatimento;

private:
    // Keeps a marked punch of the current row when its raw punch still exists; else clears it and its mark.
    void analisaBatimentoAjustado(TField* batimento, TField* marca);
    std::string identificadorPessoa();
    void adicionarRealizados(TDataSet& linha);
    std::unique_ptr<TExADOQuery> batimentoAssinalado;
};
