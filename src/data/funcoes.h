#pragma once
// Small functions that pages, reports, calculations and e-mails of every part of the system share: names of months,
// weekdays and person kinds, masked codes, validation of typed dates and e-mail addresses, person names, money.
#include "Currency.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "TStrings.h"
#include "uFuncoesExtras.h"

#include <string>
#include <string_view>
#include <vector>

// One code/description pair of an option list.
class TItem : public TItemBase
{
public:
    TItem(std::string codigo, std::string nome) : codigo(std::move(codigo)), nome(std::move(nome)) {}
    std::string getCodigo() const override { return codigo; }
    std::string getNome() const override { return nome; }
    void setCodigo(std::string valor) { codigo = std::move(valor); }
    void setNome(std::string valor) { nome = std::move(valor); }

private:
    std::string codigo;
    std::string nome;
};

// Lookups in a list whose entries carry items; entries without an item are skipped, a missing match answers an empty
// text or -1. Lookups by code compare trimmed codes; the lookup by description compares exactly.
std::string getCodigo(int indice, const TStrings* lista);
std::string getDescricao(int indice, const TStrings* lista);
std::string getCodigo(std::string_view descricao, const TStrings* lista);
int getIndice(std::string_view codigo, const TStrings* lista);
std::string getDescricao(std::string_view codigo, const TStrings* lista);

// Names and labels.
std::string nomeMes(int mes);            // "Março"; empty outside 1..12
std::string DiaDaSemana(TDateTime data); // "Segunda-Feira" .. "Domingo"; empty for 0 or an invalid date
std::string SabadoDomingo(TDateTime data);
std::string getTipoContratoColaborador(std::string_view tipoPessoa);
std::string getNomeTipoPessoa(std::string_view tipoPessoa);
std::string getDescricaoFormaCalculoIndividual(std::string_view forma);

// The trimmed code through the mask, cut before the first ". " so that unfilled trailing divisions disappear.
std::string RetornaMascaraFormatada(std::string_view Mascara, std::string_view campo);
std::string RetornaDepartamentoFormatado(std::string_view Departamento);
std::string RetornaHierarquiaFormatada(std::string_view hierarquia);

// Dates.
bool ValidaData(TDateTime data);
bool DataIsEmpty(TDateTime data);

// Time-clock quantities. A quantity of minutes as "HH:MM" (at least two digits of hours, "-" before a negative
// amount); with brancoSeZero a zero amount is empty text.
std::string minutesToStrTime(bool brancoSeZero, Currency minutos);
// Whether irregularity code `codigo` is present in the set `irregularidades`. A day stores its set as a 32-bit integer
// in which bit c stands for code c (code 31 is the sign bit), so only the low 32 bits of the value count and a code
// outside 0..31 is never present. A list of valid codes holds bit values as the decimal text of that 32-bit pattern
// ("256" for code 8, "-2147483648" for code 31); a code whose bit is not listed counts as not present.
bool irregular(int codigo, int64_t irregularidades, const std::vector<std::string>* codigosValidos = nullptr);

// Person names.
std::vector<std::string> getNomesSeparados(std::string_view nome);
std::string getPrimeiroNome(std::string_view nome);
std::string getSegundoNome(std::string_view nome);
std::string NomeArquivo(std::string_view caminho);

bool validarEmail(std::string_view email);

// Money. RoundValue rounds half away from zero to |decimais| places; beyond the four places a Currency holds there
// is nothing to round.
Currency RoundValue(Currency valor, int decimais);
// A count of ten-thousandths (an amount already multiplied by whole numbers) over a positive divisor, to two decimals,
// halves away from zero: rounded once, from the exact quotient, so no rounding at the fourth decimal comes first.
Currency RoundValueQuociente(__int128 decimosMilesimos, int64_t divisor);
std::string formatMoeda(Currency valor); // "R$ 1.234,50"

// "a;b" with ';' gives "'a','b'".
std::string ListToQuotedList(std::string_view AList, char ADelimiter);
// 1-based byte position of `substr` in `s` at or after `StartPos`; 0 when absent.
int nextPos(std::string_view substr, std::string_view s, unsigned StartPos);
