#pragma once
// General-purpose functions that need no database: inline choice, filling, cutting and cleaning texts, CPF numbers,
// amounts in Portuguese words, phone and file-size texts, month boundaries, ages, date differences.
#include "Currency.h"
#include "DateTime.h"
#include "uFuncoesExtras.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Inline choice.
int se(bool condicao, int seVerdadeiro, int seFalso);
Currency se(bool condicao, Currency seVerdadeiro, Currency seFalso);
std::string se(bool condicao, const std::string& seVerdadeiro, const std::string& seFalso);

// "0" in front of the number up to `nQuant` characters (after the sign of a negative number); never cut.
std::string StrZero(int64_t nValor, int nQuant);
// The trimmed text filled with the first character of `Arg3` (a blank when empty) up to `Arg2` characters, or cut to
// its first `Arg2` characters.
std::string PadR(std::string_view Arg1, int Arg2, std::string_view Arg3);
std::string PadL(std::string_view Arg1, int Arg2, std::string_view Arg3);
std::string Replicate(std::string_view Arg1, int Arg2);
bool Contido(std::string_view sub, std::string_view str);
bool Contido(std::string_view sub, const std::vector<std::string>& arrayStr);
// Every `Arg2` becomes `Arg3`; an empty `Arg3` puts as many blanks as `Arg2` has characters.
std::string StrTran(std::string_view Arg1, std::string_view Arg2, std::string_view Arg3);
int CharCount(std::string_view str, char32_t chr);
std::string RetiraAcentos(std::string_view Expressao);
// Removes (or replaces by `caracterSubstitui`) the 32 symbols . / ( ) + - , [ ] ¦ ! " ´ ` ^ ~ ? \ < > $ % * & : = _ {
// } ; @ and the apostrophe.
std::string RetiraSimbolos(std::string_view Expressao, std::string_view caracterSubstitui);
// The SEFIP standard: no symbols, no accents, no runs of blanks (up to four become one).
std::string strPadraoSefip(std::string_view str);
// "JOSÉ DA SILVA" gives "José Da Silva".
std::string PrimeiraLetraMaiscula(std::string_view Str);
std::string formatTelefone(std::string_view ddd, std::string_view numero);
std::string formatoComTamanhoArquivo(int64_t size);
// A non-digit among the first ten characters raises EConvertError.
bool validarCPF(std::string_view cpf);
// Eleven digits (not all zeros) whose last is the PIS/PASEP check digit of the first ten.
bool validarPIS(std::string_view pis);
// The amount in Portuguese words; monetary amounts carry "Reais" and the cents. Amounts of a trillion or more, and
// values that are not numbers, raise EArgumentoInvalido. A negative amount is written as its absolute value.
std::string ValorExtenso(double Valor, bool valorMonetario);
std::string getCodigosAtividadeRural(bool quoted);
bool isFPASAtividadeRural(std::string_view codigo);

// Notices for a person. The server never shows a dialog: the portal context shows the notice to the browser of the
// request being served (outside a request it is written to the error output).
void msgAlerta(std::string_view texto, std::string_view titulo = {}); // titled "Atenção" by default
bool msgErro(std::string_view texto, std::string_view titulo = {});   // titled "Erro" by default; answers false

// Dates (weekdays 1 = Sunday .. 7 = Saturday).
TDateTime PrimeiroDiaDoMes(TDateTime dData); // the time of day stays
TDateTime UltimoDiaDoMes(TDateTime dData);   // at 00:00
TDateTime ProximoDiaUtil(TDateTime dData);   // Saturday and Sunday move to Monday
TDateTime PrevioDiaUtil(TDateTime dData);    // Saturday and Sunday move to Friday
int Idade(TDateTime Nasc);
// Whole years between the two dates, in either order.
int Idade(TDateTime Nasc, TDateTime database);

enum TTipoIntervaloData
{
    tdAno,
    tdMes,
    tdSemanas,
    tdDias,
    tdHoras,
    tdMinutos,
    tdSegundos,
};
// Whole units between two moments, in either order (a year is 365.25 days, a month 30.4375).
double getDiffDates(TDateTime data1, TDateTime data2, TTipoIntervaloData tipoIntervalo);
// "agora", "5 minutos", "1 hora", "ontem"/"amanhã", "3 dias", "2 semanas", then the date itself.
std::string getDescDateTime(TDateTime recente, TDateTime data, bool txtFuturo);
