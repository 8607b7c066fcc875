#pragma once
// What the manager's goal pages share below their controls: the goals a manager may see and change, the band rows of
// the listed indicators read at once, the reading of the typed values and dates, and the status rules that guard a
// change of status and a save.
#include "Currency.h"
#include "DateTime.h"
#include "FuncoesMetas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TExADOQuery;

// The goal statuses by their index in the status combo.
enum TStatusMeta
{
    smPlanejado = 0,
    smAferido = 1,
    smFechado = 2,
};

// The greatest goal or measured value the nine-character edits carry with two decimals.
inline constexpr Currency kValorMaximoMeta = Currency::fromRaw(9999999900);
// The longest period a goal may span, and how long ago it may have ended, in years ("O período da meta não pode
// passar de 5 anos.").
inline constexpr int kAnosMaximosMeta = 5;

// A typed decimal: every "." removed, the rest read with the decimal comma. False when it is not a number.
bool lerValorMeta(const std::string& texto, Currency& valor);

// The goals of one status (its letter) that the manager may see: those he is responsible for, and those aimed at a
// member of his teams; the newest end first. A query given (one this made before) is opened again instead of a new one
// made: its rows' memory serves the new rows.
std::unique_ptr<TExADOQuery> consultarMetasGestor(int32_t idGestor, const std::string& status,
                                                  std::unique_ptr<TExADOQuery> anterior = nullptr);
// Whether the manager may open, save or delete the goal: the list's rule for that one goal.
bool metaDoGestor(int32_t idGestor, int32_t idMeta);

// The band rows of some indicators, read in one statement, each indicator's rows in a data set of their own (fields
// id, nome, codfaixa, percInicio, percFim, nota, in the database's order), with its kind and reference value.
class TFaixasIndicadores
{
public:
    TFaixasIndicadores();
    ~TFaixasIndicadores();
    // Reads the indicators of the codes (those already read are kept).
    void carregar(const std::vector<std::string>& codigos);
    // The result text of the goal under its indicator's bands (getResultadoMeta's); an indicator not read is
    // undefined.
    std::string resultado(const std::string& codIndicador, Currency valorMeta, Currency valorAferido);

private:
    struct TIndicador
    {
        TTipoIndicador tipo = tbIndefinido;
        Currency referencia;
        std::unique_ptr<TDataSet> faixas;
    };
    std::map<std::string, TIndicador> fIndicadores;
};

// The goal page's fields as the status rules read them: the texts as typed, the selections as indexes.
struct TCamposMeta
{
    int status = -1;
    bool indicadorSelecionado = false;
    TTipoIndicador tipoIndicador = tbIndefinido;
    // The indicator's reference value (read only for a regressive indicator).
    Currency valorReferencia;
    std::string dataInicial, dataFinal, dataAfericao;
    std::string abrangenciaEscolhida;
    std::string valorMeta, valorAferido;
    // The scope index (4 "Individual") and the code of the item picked for it.
    int abrangencia = 0;
    std::string codigoAbrangencia;
    int32_t idGestor = 0;
    // The server's today: a goal that ended more than kAnosMaximosMeta years before it is refused.
    TDateTime hoje;
};

// The status rules: empty when the move to the status (salvar false) or the save with that status (salvar true) is
// allowed, else the alert of the first rule that refuses. A text that is not a date or a number refuses with an alert
// naming its field.
std::string validarStatusMeta(const TCamposMeta& campos, int status, bool salvar);
