#pragma once
// What the admission-complement wizard reads and writes besides its pages: the hired candidate's person row (kind
// "C", found by the session's candidate), the checklist e-mail that concluding sends to the person in charge of his
// selection process, the geographic areas of a state, and the texts the steps compute. Every value is bound.
#include "DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class TDataSet;
class TExADOQuery;
class TField;
class TStrings;

// The candidate's person row of kind "C" (every column), open; empty when he has none.
std::unique_ptr<TExADOQuery> abrirPessoaAdmissao(int32_t idCandidato);

// The completion e-mail's body: the checklist of the person row's empty admission fields, by section.
std::string corpoEmailComplemento(TDataSet& pessoa, const std::string& nomeCandidato);
// The sender text: the candidate's name in double quotes (without line breaks or quotes) followed by the address in
// angle brackets.
std::string remetenteComplemento(const std::string& nomeCandidato, const std::string& email);

inline constexpr const char* kAssuntoComplemento = "Quorinax - Complemento de cadastro";

struct TEnvioComplemento
{
    bool enviado = false;
    // The sender's reason when nothing left.
    std::string motivo;
};
// Sends the checklist of the person row to the person in charge of its selection process, on the calling thread,
// when his company e-mail and personal e-mail are valid addresses and the suite has an SMTP server and port; the
// sender itself lets mail leave a production database only. Never raises.
TEnvioComplemento enviarEmailComplemento(TDataSet& pessoa, const std::string& nomeCandidato);

// The geographic areas of a state as (id, description) items, ordered by name; none without a state.
void putAreasGeograficasUf(TStrings& lista, const std::string& uf);
// The area's description: the trimmed name, then " ( Cid.:" + the trimmed city + " )" when it has a city.
std::string textDescricaoAreaGeografica(const std::string& nome, const std::string& cidade);

// The dependant's age on `hoje`: whole years + " ano(s)"; empty without a birth date.
std::string textIdadeDependente(const TField& nascimento, TDateTime hoje);

// The last day a driving licence may be valid until: today plus 60 calendar months (a day the target month lacks
// falls back to its last day).
TDateTime limiteValidadeCNH(TDateTime hoje);
