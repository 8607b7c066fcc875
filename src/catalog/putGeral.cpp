// The general value lists: people, organisation, evaluation, selection, salaries, accounting dates and layouts.
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Tabela.h"
#include "Texto.h"
#include "uEstruturaAbstract.h"
#include "uListas.h"
#include "uListasOpcoes.h"
#include "uRegimeEmpresa.h"

// Fills a string list with the choices for a field, each choice pairing a code with the text to
// show for it. Most functions hold a constant table of such pairs and hand it to adicionarOpcoes,
// some with a mode that puts the code into the text; others add items one by one from queries, the
// month and country tables or the catalogue. Entries follow the order of the calls, so a blank is
// added before the options it precedes. Codes have meaning only within their own list: "S" is yes
// in one and suspended in another.
void putAtributos(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"D", "Data"}, {"C", "Caracter"}, {"V", "Valor decimal"}, {"O", "Objetivo"}, {"M", "Múltipla escolha"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The letters are not always the initials: "N" is the open-ended contract and "D" the fixed-term
// one, while "I" is intermittent work and not "Indeterminado". Code that tests a contract type has
// to compare with the letter in this table.
void putTipoContratoTrabalho(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"A", "Aprendizagem"},       {"N", "Indeterminado"},      {"G", "Estágio"}, {"E", "Experiência"},
        {"O", "Obra, serviço, etc"}, {"D", "Prazo determinado"},  {"S", "Safra"},   {"P", "Tempo parcial"},
        {"T", "Temporário"},         {"I", "Trab. Intermitente"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The codes are the digits of a flag, with yes listed first. A field that stores letters needs
// putSimNaoAlfa instead, because "S" and "N" match nothing here.
void putSimNao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Sim"}, {"0", "Não"}};

    adicionarOpcoes(lista, opcoes);
}

// The letter form of putSimNao. Both show the same two words, so a wrong choice between them is
// not visible on screen and shows only in the code that is looked up or saved.
void putSimNaoAlfa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Sim"}, {"N", "Não"}};

    adicionarOpcoes(lista, opcoes);
}

void putIndicadorProvimento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "1 - Normal"},
        {"2", "2 - Decorrente de Decisão Judicial"},
        {"3", "3 - Tomou posse mas não entrou em exercício"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The numbering has gaps: "3" is followed by "5", and "10" by "99" for the remaining cases. An
// entry's position therefore cannot stand for its code; "5", for instance, is the fourth entry, at
// index 3.
void putTipoProvimento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Nomeação em cargo efetivo"},
        {"2", "Nomeação exclusivamente em cargo em comissão"},
        {"3", "Incorporação, matrícula ou nomeação (militar)"},
        {"5", "Redistribuição"},
        {"6", "Diplomação"},
        {"7", "Contratação por tempo determinado"},
        {"8", "Remoção (em caso de alteração do órgão declarante)"},
        {"9", "Designação"},
        {"10", "Mudança de CPF"},
        {"99", "Outros não relacionados acima"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoProcessoSeletivo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"I", "Interno"}, {"E", "Externo"}, {"G", "Interno e externo"}};

    adicionarOpcoes(lista, opcoes);
}

// Uses the same five codes as putStatusEtapaProcessoSeletivo, with masculine descriptions because
// they qualify the process. A status added to one list does not appear in the other, since each
// has its own table.
void putStatusProcessoSeletivo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"N", "Novo"}, {"A", "Em andamento"}, {"F", "Fechado"}, {"C", "Cancelado"}, {"S", "Suspenso"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The feminine wording of the process statuses, for a stage: "F" reads "Fechada" here and
// "Fechado" for the process. The codes are equal, so a comparison by code works across both lists
// while one by description does not.
void putStatusEtapaProcessoSeletivo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"N", "Nova"}, {"A", "Em andamento"}, {"F", "Fechada"}, {"C", "Cancelada"}, {"S", "Suspensa"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Codes "O", "D" and "I" also appear in putStatusQuadro with the same sense but masculine wording.
// "N" for a new position exists only in this list, and "A" for an active one only in that one.
void putTipoStatusPosicoes(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"O", "Ocupada"}, {"D", "Desocupada"}, {"N", "Nova"}, {"I", "Inativa"}};

    adicionarOpcoes(lista, opcoes);
}

// Several kinds would compete for one initial, so the letters have to be read from the table: "F"
// is an unjustified absence, "G" is holidays, "A" is a temporary leave, and "J" is the
// justification of absences.
void putMovimentacao_Caracteristica(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"O", "Outras"},
        {"F", "Falta não justificada"},
        {"G", "Férias"},
        {"E", "Recesso estágio"},
        {"R", "Rescisão"},
        {"T", "Término de contrato"},
        {"D", "Advertência disciplinar"},
        {"S", "Suspensão disciplinar"},
        {"A", "Afastamento temporário"},
        {"J", "Justificativa de faltas"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putEstabilidadeAPartir(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Afastamento"}, {"R", "Retorno"}};

    adicionarOpcoes(lista, opcoes);
}

// Gives the unit of a period, days or months. It says nothing about how the days are counted; that
// choice has its own list in putMovimentacao_PerdaFeriasContagem.
void putMovimentacao_PerdaFeriasPrazoForma(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"D", "Dias"}, {"M", "Meses"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoIntegracaoOnline(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Morvanta"}, {"2", "Fortes"}, {"3", "Tasy"}};

    adicionarOpcoes(lista, opcoes);
}

// Tells whether the count needs consecutive days or adds up those within the acquisition period.
// With absences of 10 and 25 days apart in one period, "C" looks at runs of 10 and 25, while "P"
// looks at the total of 35.
void putMovimentacao_PerdaFeriasContagem(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"C", "Consecutivos"}, {"P", "No período aquisitivo"}};

    adicionarOpcoes(lista, opcoes);
}

// The state of a candidate as a whole, from the talent pool to admission. Here "P" means being in
// a selection process; the result within one given process comes from putStatusCandidatoProcesso.
void putStatusCandidato(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"B", "Banco de talentos"}, {"P", "Em processo seletivo"}, {"S", "Selecionado"}, {"A", "Admitido"},
        {"E", "Excluído"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The state of a candidate inside one selection process. "P" and "S" also occur in
// putStatusCandidato, but "R", "N" and "D" do not, so a value from this list cannot be copied
// there unchecked.
void putStatusCandidatoProcesso(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"P", "Participando"}, {"S", "Selecionado"}, {"R", "Reprovado"}, {"N", "Não aproveitado"}, {"D", "Desistiu"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The entries stand in display order, not in code order: "1", the catch-all, comes last, and the
// codes jump from "7" to "10" and from "13" to "20". Sorting by code would move "Outro" to the
// top.
void putNivelCurso(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"5", "Extensão"},  {"7", "Básico"},     {"10", "Graduação"},      {"11", "Técnico"},
        {"12", "Mestrado"}, {"13", "Doutorado"}, {"20", "Especialização"}, {"1", "Outro"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoCompetencia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Essencial"}, {"T", "Técnica"}, {"C", "Comportamental"}};

    adicionarOpcoes(lista, opcoes);
}

// The codes are weights with room between them: 9 for required, 5 for preferred, 1 for optional. A
// larger number means a stronger demand, and the list runs from the strongest to the weakest.
void putObrigatoriedade(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"9", "Exigida"}, {"5", "Preferencial"}, {"1", "Opcional"}};

    adicionarOpcoes(lista, opcoes);
}

// The codes rise with fluency, from "1" for a beginner to "4" for fluent, so a numeric comparison
// of two levels follows the order of the list.
void putNivelIdioma(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Básico/Iniciante"},
        {"2", "Intermediário"},
        {"3", "Avançado"},
        {"4", "Fluente"},
    };

    adicionarOpcoes(lista, opcoes);
}

namespace
{
// The single month table behind putMeses, putMesesZero and putMesesCompetencia13. Its codes carry
// no leading zero; putMesesZero adds one on request, and relies on codes of one or two digits to
// do so.
constexpr TOpcao opcoesMeses[] = {
    {"1", "Janeiro"}, {"2", "Fevereiro"}, {"3", "Março"},    {"4", "Abril"},    {"5", "Maio"},      {"6", "Junho"},
    {"7", "Julho"},   {"8", "Agosto"},    {"9", "Setembro"}, {"10", "Outubro"}, {"11", "Novembro"}, {"12", "Dezembro"},
};
} // namespace

// Equal to calling the two-argument overload with false: January to December, codes "1" to "12",
// and no blank entry.
void putMeses(TStrings& lista)
{
    putMesesZero(lista, false);
}

// Adds the twelve months with codes either as in the table or padded to two digits. Only the code
// changes, never the month name, so both forms look the same on screen; the flag has to match the
// format of the value that will be looked up.
void putMesesZero(TStrings& lista, bool zeroEsquerda)
{
    for (const TOpcao& mes : opcoesMeses)
    {
        // Pads only codes of one character: with the flag set, "1" becomes "01" and "9" becomes
        // "09", while "10" to "12" stay as they are. Without the flag, "1" stays "1". The explicit
        // conversions give both branches the same string type.
        const std::string codigo =
            zeroEsquerda && mes.codigo.size() == 1 ? "0" + std::string(mes.codigo) : std::string(mes.codigo);
        adicionarItem(lista, std::string(mes.nome), codigo, std::string(mes.nome));
    }
}

void putStatusCronograma(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"R", "Realizado"}, {"P", "Pendente"}};

    adicionarOpcoes(lista, opcoes);
}

// Lets the caller offer "no month" as a choice. The codes are still unpadded, so a field that
// stores "01" has to be filled through putMesesZero instead.
void putMeses(TStrings& lista, bool vazio)
{
    // The blank goes in before the months, which puts it ahead of January and moves each month one
    // position down: January is then at index 1 instead of 0.
    if (vazio)
        adicionarBranco(lista);
    putMesesZero(lista, false);
}

// Adds a thirteenth period after December for the 13th-salary competence. Code that turns the
// selected value into a date has to handle "13" apart, because no calendar month has that number.
void putMesesCompetencia13(TStrings& lista)
{
    putMesesZero(lista, false);
    // Added after the months to keep it last. It stays out of the shared month table, since the
    // other month lists would otherwise offer it too.
    adicionarOpcao(lista, {"13", "Competência 13"});
}

// Schooling in steps of five or ten, with the code shown in front of the description. The codes
// differ from those of putEscolaridadesSagres for the same level: a complete degree is "55" here
// and "5" there, so values need translating between the two.
void putEscolaridadesCaged(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"10", "Analfabeto"},
        {"20", "Primário incompleto"},
        {"25", "Primário completo"},
        {"30", "Primeiro grau incompleto"},
        {"35", "Primeiro grau completo"},
        {"40", "Segundo grau incompleto"},
        {"45", "Segundo grau completo"},
        {"50", "Superior incompleto"},
        {"55", "Superior completo"},
        {"65", "Mestrado completo"},
        {"75", "Doutorado completo"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// Schooling numbered from "0" to "8" in rising order. "0" is a real choice, no schooling required,
// and must not be taken for an unfilled field.
void putEscolaridadesSagres(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Sem exigência"},
        {"1", "Alfabetizado"},
        {"2", "Ensino fundamental"},
        {"3", "Ensino médio"},
        {"4", "Superior incompleto"},
        {"5", "Superior completo"},
        {"6", "Pós-graduação - Especialista"},
        {"7", "Pós-graduação - Mestre"},
        {"8", "Pós-graduação - Doutor"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// The countries of the eSocial table, in the order of their eSocial code.
void putNacionalidades(TStrings& lista)
{
    // Reads the countries from the database on every call, so the result follows the table's
    // current rows and each call costs a query. The unique_ptr owns the query and releases it when
    // the function ends, even if reading a field throws.
    TQueryBuilder builder("tabela_paises");
    builder.setOrderBy("cod_esocial");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string nome = Trim(q->FieldByName("nome").AsString());
        // Three values with different roles: the text joins the eSocial code and the name, the
        // code is the row's id, and the last is the bare name. A row with id 7, code 105 and name
        // "Brasil" gives "105 - Brasil", "7" and "Brasil". What gets looked up is the id, not the
        // eSocial code in the text.
        adicionarItem(lista, Trim(q->FieldByName("cod_esocial").AsString()) + " - " + nome,
                      Trim(q->FieldByName("id").AsString()), nome);
    }
}

void putFatorRh(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"+", "+"}, {"-", "-"}};

    adicionarOpcoes(lista, opcoes);
}

// The group codes are two characters wide, with a space after the single letters: "A " and "O "
// but "AB". Comparing a stored value with "A" after trimming it does not match the code "A ",
// although the text shown is "A".
void putTipoSanguineo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"", ""}, {"A ", "A"}, {"B ", "B"}, {"AB", "AB"}, {"O ", "O"}};

    adicionarOpcoes(lista, opcoes);
}

// The kinship codes run from "1" to "8" without "3", and the code is shown with the description.
// They are unrelated to those of putGrauParentescoPensionista, where a child is "04" instead of
// "1".
void putGrauParentesco(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Filho(a)"},       {"2", "Esposo(a)"},  {"4", "Pais"},   {"5", "Avós"},
        {"6", "Companheiro(a)"}, {"7", "Enteado(a)"}, {"8", "Outros"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// The kinship of a pensioner, with codes of two characters. The unfilled choice keeps that width
// too, since its code is two spaces and not an empty string; a test for an empty code does not
// recognise it without trimming.
void putGrauParentescoPensionista(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"  ", ""},        {"03", "Cônjuge/Companheiro(a)"}, {"04", "Filho(a)"},   {"06", "Enteado(a)"},
        {"08", "Pai/Mãe"}, {"10", "Agregado/Outros"},        {"12", "Ex-cônjuge"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putEstadoCivil(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Solteiro"}, {"2", "Casado"}, {"3", "Separado"}, {"4", "Divorciado"}, {"5", "Viúvo"},
    };

    adicionarOpcoes(lista, opcoes);
}

namespace
{
// The 26 states and the Federal District, ordered by abbreviation and not by name, which is why
// Amazonas (AM) stands before Amapá (AP). Both putEstados overloads read this table.
constexpr TOpcao opcoesEstados[] = {
    {"AC", "Acre"},        {"AL", "Alagoas"},   {"AM", "Amazonas"},          {"AP", "Amapá"},
    {"BA", "Bahia"},       {"CE", "Ceará"},     {"DF", "Distrito Federal"},  {"ES", "Espírito Santo"},
    {"GO", "Goiás"},       {"MA", "Maranhão"},  {"MG", "Minas Gerais"},      {"MS", "Mato Grosso do Sul"},
    {"MT", "Mato Grosso"}, {"PA", "Pará"},      {"PB", "Paraíba"},           {"PE", "Pernambuco"},
    {"PI", "Piauí"},       {"PR", "Paraná"},    {"RJ", "Rio de Janeiro"},    {"RN", "Rio Grande do Norte"},
    {"RO", "Rondônia"},    {"RR", "Roraima"},   {"RS", "Rio Grande do Sul"}, {"SC", "Santa Catarina"},
    {"SE", "Sergipe"},     {"SP", "São Paulo"}, {"TO", "Tocantins"},
};
} // namespace

// The form without a blank entry, for fields where a state has to be chosen; it forwards to the
// overload below with false.
void putEstados(TStrings& lista)
{
    putEstados(lista, false);
}

void putEstados(TStrings& lista, bool branco)
{
    // Adding the blank first makes it the top entry; the states follow it in the order of the
    // table.
    if (branco)
        adicionarBranco(lista);
    adicionarOpcoes(lista, opcoesEstados);
}

void putSexos(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"M", "Masculino"}, {"F", "Feminino"}};

    adicionarOpcoes(lista, opcoes);
}

// The codes are 1, 2, 4, 6, 8 and 9, so neither position nor a running number gives the code:
// "Preta" is the third entry and has code "4". "9" records that the information was not given,
// which differs from leaving the field empty.
void putRacasCores(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Indígena"}, {"2", "Branca"}, {"4", "Preta"}, {"6", "Amarela"}, {"8", "Parda"}, {"9", "Não informada"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The person kinds of the company's regime. The public form holds "T" twice, for "Todos" and for "Aposentados", as
// stored data does; a lookup by code finds "Todos".
void putTipoPessoa(TStrings& lista)
{
    static constexpr TOpcao privada[] = {
        {"T", "Todos"}, {"F", "Funcionários"}, {"E", "Estagiários"}, {"D", "Diretores"}, {"A", "Autônomos"},
    };
    static constexpr TOpcao publica[] = {
        {"T", "Todos"},       {"F", "Funcionários"}, {"S", "Servidores"},
        {"E", "Estagiários"}, {"T", "Aposentados"},  {"P", "Pensionistas"},
    };

    // The regime is asked for at each call, so a list filled earlier does not follow a later
    // change of company. Directors and self-employed workers exist only in the private form; civil
    // servants, retirees and pensioners only in the public one.
    if (getRegimeEmpresa().isPublica())
        adicionarOpcoes(lista, publica);
    else
        adicionarOpcoes(lista, privada);
}

// Offers the kinds of both regimes together, whatever the company's own regime, plus the admission
// candidate. There is no entry for everybody, so "T" here means only "Aposentado", unlike in
// putTipoPessoa.
void putTipo_PessoaGPE(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"F", "Funcionário"}, {"E", "Estagiário"}, {"D", "Diretor"},     {"A", "Autônomo"},
        {"S", "Servidor"},    {"T", "Aposentado"}, {"P", "Pensionista"}, {"C", "Candidato admissão"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Numbers the insured groups of the public pension scheme. Retirement is split in two, "2" for the
// general case and "3" for disability, so a test for retirees has to accept both codes.
void PutPublicoAlvoRPPS(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Servidor Ativo"},
        {"2", "Aposentado"},
        {"3", "Aposentado por invalidez"},
        {"4", "Pensionista"},
        {"5", "Militar Ativo (e o Reformado)"},
        {"6", "Segurado Diferenciado"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putNaturezaPlanoContas(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"C", "Crédito"}, {"D", "Débito"}};

    adicionarOpcoes(lista, opcoes);
}

// Chooses the wording by gender while the codes stay "A" and "I". Only the exact value "M" selects
// the masculine table; anything else, including "m" or an empty string, gives the feminine one.
void putStatus(TStrings& lista, const std::string& tipo)
{
    // The status qualifies a masculine or a feminine word, and its description agrees with it.
    static constexpr TOpcao masculino[] = {{"A", "Ativo"}, {"I", "Inativo"}};
    static constexpr TOpcao feminino[] = {{"A", "Ativa"}, {"I", "Inativa"}};

    // Wrapping both tables in a span gives the two branches one type that does not depend on the
    // array length, so one table could grow without the other. Both arrays are static, so the span
    // never points at storage that ends with the function.
    adicionarOpcoes(lista, tipo == "M" ? std::span<const TOpcao>(masculino) : std::span<const TOpcao>(feminino));
}

// The masculine wording is the default. Callers that describe a feminine word need the overload
// with the type argument.
void putStatus(TStrings& lista)
{
    putStatus(lista, "M");
}

// Classifies days, and the initials collide: "F" is a public holiday, so a day off takes "R", and
// "S" is Saturday. "N" covers the ordinary working day.
void putTiposFaixas(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"N", "Dia útil"}, {"F", "Feriado"}, {"R", "Folga"}, {"S", "Sábado"}, {"D", "Domingo"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The kinds are letters except for the 360-degree evaluation, whose code is the digit "3". It is
// still a character code, so the column cannot be treated as purely alphabetic.
void putTipoAvaliacoes(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Equipe"}, {"C", "Chefia"}, {"P", "Em pares"}, {"3", "360 graus"}};

    adicionarOpcoes(lista, opcoes);
}

// The tax classes, coded with two digits. The leading zero is part of the code, so converting "01"
// to a number and back loses the match. Codes such as "05" and "12" are absent from the table, and
// the text of "14" refers to the class with code "10".
void putClassificacaoTributaria(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"01", "Regime de tributação Simples com tributação previdenciária substituída"},
        {"02", "Regime de tributação Simples com tributação previdenciária não substituída"},
        {"03", "Regime de tributação Simples com tributação previdenciária substituída e não substituída"},
        {"04", "MEI - Micro Empreendedor Individual"},
        {"06", "Agroindústria"},
        {"07", "Produtor Rural Pessoa Jurídica"},
        {"08", "Consórcio Simplificado de Produtores Rurais"},
        {"09", "Órgão Gestor de Mão de Obra"},
        {"10", "Entidade Sindical a que se refere a Lei 12.023/2009"},
        {"11", "Associação Desportiva que mantém Clube de Futebol Profissional"},
        {"13", "Bancos, caixas econômicas, soc. de crédito, financiamento e investimento (art. 22 da Lei 8.212./91)"},
        {"14", "Sindicatos em geral, exceto aquele classificado no código [10]"},
        {"21", "Pessoa Física, exceto Segurado Especial"},
        {"22", "Segurado Especial"},
        {"60", "Missão Diplomática ou Repartição Consular de carreira estrangeira"},
        {"70", "Empresa de que trata o Decreto 5.436/2005"},
        {"80", "Entidades Beneficentes/Isentas"},
        {"85", "Ente Federativo, Órgãos da União, Autarquias e Fundações Públicas"},
        {"99", "Pessoas Jurídicas em Geral"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putIndCooperativa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Não é uma cooperativa"},
        {"1", "Cooperativa de Trabalho"},
        {"2", "Cooperativa de Produção"},
        {"3", "Outras Cooperativas"},
    };

    adicionarOpcoes(lista, opcoes);
}

// "0" stands for the normal situation, so a test for a special event has to check for a value
// other than "0" and not just for a filled field.
void PutSituacaoEspecialCNPJ(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Situação Normal"}, {"1", "Extinção"}, {"2", "Fusão"}, {"3", "Cisão"}, {"4", "Incorporação"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putLeiMinisterioIsencao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"CNAS", "Conselho Nacional de Assistência Social"},
        {"MEC", "Ministério da Educação"},
        {"MS", "Ministério da Saúde"},
        {"MDS", "Ministério do Desenvolvimento Social e Combate à Fome"},
        {"LEI", "Lei Específica"},
    };

    // The blank lets the field stay without a legal basis. It is added on its own and not as a
    // table row, because a row would go through the mode that joins code and description.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// Since "0" is a valid answer, the current account, the unfilled state needs an entry of its own.
// Code that converts the value to a number with zero as the default would turn a blank into a
// current account.
void putTipoContaFgts(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Conta corrente"}, {"1", "Conta poupança"}};

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes);
}

// The long descriptions are split over adjacent string literals, which the language joins with
// nothing between them; the space at the end of a piece is therefore part of the sentence. The
// comma goes only after the last piece of an entry.
void PutTipoLotacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"01", "Classificação da atividade econômica exercida pela PJ para fins de atribuição de código FPAS, "
               "inclusive obras de construção civil própria."},
        {"02", "Obra de Construção Civil - Empreitada Parcial ou Sub-empreitada."},
        {"03", "Pessoa Física Tomadora de Serviços prestados mediante cessão de mão de obra, exceto contratante de "
               "cooperativa."},
        {"04", "PJ Tomadora de Serviços prestados mediante cessão de mão de obra, exceto contratante de cooperativa, "
               "nos termos da lei 8.212/1991."},
        {"05", "PJ Tomadora de Serviços prestados por cooperados por intermédio de cooperativa de trabalho, exceto "
               "aqueles prestados a entidade beneficente/isenta."},
        {"06", "Entidade beneficente/isenta Tomadora de Serviços prestados por cooperados por intermédio de "
               "cooperativa de trabalho."},
        {"07",
         "Pessoa Física tomadora de Serviços prestados por Cooperados por intermédio de Cooperativa de Trabalho."},
        {"08", "Operador Portuário tomador de serviços de trabalhadores avulsos."},
        {"09", "Contratante de trabalhadores avulsos não portuários por intermédio de Sindicato."},
        {"10", "Embarcação inscrita no Registro Especial Brasileiro - REB."},
        {"21", "Classificação da atividade econômica ou obra própria de construção civil da Pessoa Física."},
        {"24", "Empregador Doméstico."},
        {"90", "Atividades desenvolvidas no exterior por trabalhador vinculado ao Regime Geral de Previdência Social "
               "(expatriados)."},
        {"91",
         "Atividades desenvolvidas por trabalhador estrangeiro vinculado a Regime de Previdência Social Estrangeiro."},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// Registration kinds with an optional blank in front. Code "2" is CPF here, while in PutTipoCEI
// the same "2" is CAEPF, so the stored digit has to be read together with the field it belongs to.
void putInscricaoESocial(TStrings& lista, bool permitirBranco)
{
    static constexpr TOpcao opcoes[] = {{"1", "CNPJ"}, {"2", "CPF"}};

    if (permitirBranco)
        adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes);
}

// The form for a required registration: no blank is offered, so the first entry is CNPJ.
void putInscricaoESocial(TStrings& lista)
{
    putInscricaoESocial(lista, false);
}

// The form for an optional registration: it passes true, which puts the blank ahead of CNPJ and
// CPF.
void putInscricaoESocialCheck(TStrings& lista)
{
    putInscricaoESocial(lista, true);
}

// Separates the two registrations that take the place of a CEI number. The digits overlap with
// those of putInscricaoESocial but name other registers.
void PutTipoCEI(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "CNO"}, {"2", "CAEPF"}};

    adicionarOpcoes(lista, opcoes);
}

void PutTomadorObra(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Tomador"}, {"O", "Obra/CAEPF"}};

    adicionarOpcoes(lista, opcoes);
}

// The codes follow the progress of the answer, from 1 for not answered through 2 for partly to 3
// for complete. An unanswered questionnaire has the code "1", not zero or an empty value.
void putStatusRespostaAvaliacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Não respondido"}, {"2", "Parcial"}, {"3", "Respondido"}};

    adicionarOpcoes(lista, opcoes);
}

// The question kind decides what an answer looks like. A mark has the range 0 to 10 in its text,
// but this list only names the kind and checks no value.
void putTipoPerguntas(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"N", "Nota (0 a 10)"}, {"M", "Múltipla escolha"}, {"O", "Objetiva"}, {"V", "Valor (Numeral)"}, {"A", "Aberta"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putStatusAvaliacoesDesempenho(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"P", "Planejado"}, {"I", "Iniciado"}, {"F", "Finalizado"}, {"C", "Cancelado"}, {"S", "Suspenso"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The ways of turning marks into a final result. With marks 6 and 9 and weights 1 and 2, the
// simple average is 7.5 and the weighted one (6 + 18) / 3 = 8; the third choice works by points.
void putFormaCalculoResultadoFinal(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Média simples"}, {"P", "Média ponderada"}, {"T", "Por pontos"}};

    adicionarOpcoes(lista, opcoes);
}

// Reuses the list of the final result, so both fields keep the same codes and wording. A method
// added there becomes selectable here as well, and the individual calculation has to support it.
void putFormaCalculoIndividual(TStrings& lista)
{
    putFormaCalculoResultadoFinal(lista);
}

void putFormaIdentificacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Anônima"}, {"N", "Nomeada"}};

    adicionarOpcoes(lista, opcoes);
}

void putSituacoesQuestionario(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Ativo"}, {"I", "Inativo"}};

    adicionarOpcoes(lista, opcoes);
}

void putModelosQuestionario(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Avaliação"}, {"Q", "Questionário"}, {"P", "Prova"}};

    adicionarOpcoes(lista, opcoes);
}

void putStatusMeta(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"P", "Planejado"}, {"A", "Aferido"}, {"F", "Fechado"}};

    adicionarOpcoes(lista, opcoes);
}

// "E" is taken by the company, so the team uses "G". The scopes narrow from the company down to a
// single person, apart from the order of job and team.
void putAbrangencia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"E", "Empresa"}, {"D", "Departamento"}, {"C", "Cargo"}, {"G", "Equipe"}, {"I", "Individual"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The codes run from "2" to "7" and then "9", so the first entry has code "2" and not "1". The
// three fixed-hours kinds with a fixed day off differ in which day it is and in whether an extra
// Sunday is given now and then.
void putTiposJornada(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"2", "Jornada 12 x 36 (12 horas de trabalho seguidas de 36 horas ininterruptas de descanso)"},
        {"3", "Com horário diário fixo e folga variável"},
        {"4", "Com horário diário fixo e folga fixa (no domingo)"},
        {"5", "Com horário diário fixo e folga fixa (exceto no domingo)"},
        {"6", "Com horário diário fixo e folga fixa (outro dia da semana), e folga adicional periódica (domingo)"},
        {"7", "Turno ininterrupto de revezamento"},
        {"9", "Demais tipos de jornada"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTiposIntervalo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Sem Intervalo"},
        {"1", "Intervalo em Horário Fixo"},
        {"2", "Intervalo em Horário Variável"},
    };

    adicionarOpcoes(lista, opcoes);
}

// With the flag set, the code goes in front of the long description; without it, only the
// description is shown. The stored codes "00" to "06" are the same either way, and keep their
// leading zero.
void putSistemaPontoEletronico(TStrings& lista, bool exibeCodigo)
{
    static constexpr TOpcao opcoes[] = {
        {"00", "Somente para empresas sem vínculos (Rais Negativa)"},
        {"01", "Estabelecimento não adotou sistema de controle porque em nenhum mês do ano-base possuía mais de 10 "
               "trabalhadores celetistas ativos"},
        {"02", "Estabelecimento adotou sistema manual"},
        {"03", "Estabelecimento adotou sistema mecânico"},
        {"04", "Estabelecimento adotou Sistema de Registro Eletrônico de Ponto - SREP (Portaria 1.510/2009)"},
        {"05", "Estabelecimento adotou sistema não eletrônico alternativo previsto no art.1º da Portaria 373/2011"},
        {"06", "Estabelecimento adotou sistema eletrônico alternativo previsto na Portaria 373/2011"},
    };

    adicionarOpcoes(lista, opcoes, exibeCodigo ? TTextoOpcao::CodigoDescricao : TTextoOpcao::Descricao);
}

// A fixed-argument form that shows the codes, for places that need a function taking nothing but
// the list.
void putSistemaPontoEletronicoCheck(TStrings& lista)
{
    putSistemaPontoEletronico(lista, true);
}

// The code of a country is its position in this table, which stored data relies on: keep the order.
void putPaises(TStrings& lista)
{
    // The table is not strictly alphabetical: "Ilhas Marshall" stands between Malta and Marrocos.
    // Sorting it, removing a row or inserting one in the middle shifts the codes of the rows after
    // it; a new country can only go at the end.
    static constexpr std::string_view paises[] = {
        "Abecásia",
        "Afeganistão",
        "África do Sul",
        "Albânia",
        "Alemanha",
        "Andorra",
        "Angola",
        "Antígua e Barbuda",
        "Arábia Saudita",
        "Argélia",
        "Argentina",
        "Armênia",
        "Austrália",
        "Áustria",
        "Azerbaijão",
        "Bahamas",
        "Bangladesh",
        "Barbados",
        "Barém",
        "Bélgica",
        "Belize",
        "Benim",
        "Bielorrússia",
        "Birmânia",
        "Bolívia",
        "Bósnia e Herzegovina",
        "Botsuana",
        "Brasil",
        "Brunei",
        "Bulgária",
        "Burquina Faso",
        "Burundi",
        "Butão",
        "Cabo Verde",
        "Camarões",
        "Camboja",
        "Canadá",
        "Cazaquistão",
        "Chade",
        "Chile",
        "China",
        "Chipre",
        "Chipre do Norte",
        "Colômbia",
        "Comores",
        "Coreia do Norte",
        "Coreia do Sul",
        "Costa do Marfim",
        "Costa Rica",
        "Croácia",
        "Cuba",
        "Dinamarca",
        "Djibuti",
        "Dominica",
        "Egito",
        "Emirados Árabes Unidos",
        "Equador",
        "Eritreia",
        "Eslováquia",
        "Eslovênia",
        "Espanha",
        "Estados Unidos",
        "Estados Federados da Micronésia",
        "Estônia",
        "Etiópia",
        "Fiji",
        "Filipinas",
        "Finlândia",
        "França",
        "Gabão",
        "Gâmbia",
        "Gana",
        "Geórgia",
        "Granada",
        "Grécia",
        "Guatemala",
        "Guiana",
        "Guiné",
        "Guiné-Bissau",
        "Guiné Equatorial",
        "Haiti",
        "Honduras",
        "Hungria",
        "Iémen",
        "Índia",
        "Indonésia",
        "Inglaterra",
        "Irã",
        "Iraque",
        "Islândia",
        "Israel",
        "Itália",
        "Jamaica",
        "Japão",
        "Jordânia",
        "Kosovo",
        "Kuwait",
        "Laos",
        "Lesoto",
        "Letônia",
        "Líbano",
        "Libéria",
        "Líbia",
        "Liechtenstein",
        "Lituânia",
        "Luxemburgo",
        "Macedônia",
        "Madagascar",
        "Malásia",
        "Malawi",
        "Maldivas",
        "Mali",
        "Malta",
        "Ilhas Marshall",
        "Marrocos",
        "Maurícia",
        "Mauritânia",
        "México",
        "Moçambique",
        "Moldávia",
        "Mônaco",
        "Mongólia",
        "Montenegro",
        "Nagorno-Carabaque",
        "Namíbia",
        "Nauru",
        "Nepal",
        "Nicarágua",
        "Níger",
        "Nigéria",
        "Noruega",
        "Nova Zelândia",
        "Omã",
        "Ossétia do Sul",
        "Países Baixos",
        "Palau",
        "Palestina",
        "Panamá",
        "Papua-Nova Guiné",
        "Paquistão",
        "Paraguai",
        "Peru",
        "Polônia",
        "Portugal",
        "Pridnestróvia",
        "Quaite",
        "Quênia",
        "Quirguistão",
        "Quiribati",
        "Reino Unido",
        "República Centro-Africana",
        "República do Congo",
        "República Democrática do Congo",
        "República Dominicana",
        "República da Irlanda",
        "República Tcheca",
        "Romênia",
        "Ruanda",
        "Rússia",
        "Saara Ocidental",
        "Ilhas Salomão",
        "Salvador",
        "Samoa",
        "Santa Lúcia",
        "São Cristóvão e Neves",
        "São Marinho",
        "São Tomé e Príncipe",
        "São Vicente e Granadinas",
        "Seicheles",
        "Senegal",
        "Serra Leoa",
        "Sérvia",
        "Singapura",
        "Síria",
        "Somália",
        "Somalilândia",
        "Sri Lanka",
        "Suazilândia",
        "Sudão",
        "Suécia",
        "Suíça",
        "Suriname",
        "Tailândia",
        "Taiuã",
        "Tadjiquistão",
        "Tanzânia",
        "Timor-Leste",
        "Togo",
        "Tonga",
        "Trindade e Tobago",
        "Tunísia",
        "Turcomenistão",
        "Turquia",
        "Tuvalu",
        "Ucrânia",
        "Uganda",
        "Uruguai",
        "Uzbequistão",
        "Vanuatu",
        "Vaticano",
        "Venezuela",
        "Vietnã",
        "Zâmbia",
        "Zimbabwe",
    };

    // The index, counted from zero, becomes the code as text: "Abecásia" gets "0", "Afeganistão"
    // gets "1" and "Brasil" gets "27". These numbers are unrelated to the ids that
    // putNacionalidades uses, so the two lists cannot stand in for each other.
    for (std::size_t i = 0; i < std::size(paises); ++i)
        adicionarItem(lista, std::string(paises[i]), std::to_string(i), std::string(paises[i]));
}

// The street kinds of the registry, by description; with `exibeCodigo` the description carries the code too.
void putTiposLogradouros(TStrings& lista, bool exibeCodigo)
{
    // The rows come from the database on each call, sorted by description even when the code is
    // shown in front; the visible codes therefore need not be in order.
    TQueryBuilder builder("tipo_logradouro");
    builder.setOrderBy("descricao");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string codigo = q->FieldByName("codigo").AsString();
        const std::string descricao = q->FieldByName("descricao").AsString();
        // The joined text is used both as the text and as the description of the item, so with the
        // flag set a search by the bare description finds no match. A row with code "R" and
        // description "Rua" gives "R - Rua", or just "Rua" without the flag.
        const std::string nome = exibeCodigo ? codigo + " - " + descricao : descricao;
        adicionarItem(lista, nome, codigo, nome);
    }
}

void PutAcumulacaoCargo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Não acumulável"},
        {"2", "Profissional de saúde"},
        {"3", "Professor"},
        {"4", "Técnico/Científico"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// Code "1" means that no special time counting applies, so a filled field is not by itself a sign
// of special time; that starts at "2".
void PutContagemTempoEspecialCargo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Não"},
        {"2", "Professor (infantil, fundamental e médio)"},
        {"3", "Professor de ensino superior, Magistrado, Membro do MP/TC"},
        {"4", "Atividade de risco"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void PutSituacaoGeradaLeiCargo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Criação"}, {"2", "Extinção"}, {"3", "Reestruturação"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// Shows the letter with the description, although here the letter is also its initial. "M" is
// maritime work.
void PutAtividadeLaboral(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Terrestre"}, {"M", "Marítima"}, {"A", "Aérea"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void PutEsferaHierarquia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Federal"}, {"2", "Estadual"}, {"3", "Municipal"}};

    adicionarOpcoes(lista, opcoes);
}

void PutPoderHierarquia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Executivo"},          {"2", "Legislativo"},        {"3", "Judiciário"},
        {"4", "Ministério Público"}, {"5", "Tribunal de Contas"}, {"6", "Outros"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The numbering goes from "1" to "6" and then jumps to "99" for other entities, which leaves room
// for new kinds before the catch-all.
void PutEntidadeHierarquia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Administração Direta"},
        {"2", "Autarquia"},
        {"3", "Empresa Pública"},
        {"4", "Fundação"},
        {"5", "Órgão Social Autônomo"},
        {"6", "Sociedade de Economia Mista"},
        {"99", "Outros"},
    };

    adicionarOpcoes(lista, opcoes);
}

// "0" is a real regime, the statutory one, and having no employment bond is "4". Treating zero as
// unfilled would therefore lose the statutory employees.
void putTipoRegimeTrabalho(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Estatutário"}, {"1", "Celetista"}, {"2", "Contratual"}, {"3", "Eletivo"}, {"4", "Sem vínculo"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The mark is "0" and the objective answer "1". putTipoPerguntas names similar kinds by letters,
// so the values of the two fields cannot be compared directly.
void putTipoRespostaAvaliacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Nota"}, {"1", "Objetiva"}};

    adicionarOpcoes(lista, opcoes);
}

// The letters do not follow the first word, which both texts share: "R" is the contractual salary
// alone and "C" the salary with its composition added.
void putTipoRemuneracaoBeneficio(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"R", "Salário contratual"}, {"C", "Salário contratual + Composição"}};

    adicionarOpcoes(lista, opcoes);
}

void putDeficienciaAlfa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"F", "Física"},      {"V", "Visual"}, {"A", "Auditiva"},
        {"I", "Intelectual"}, {"M", "Mental"}, {"R", "Reabilitado"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoAnotacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Elogio"}, {"R", "Repreensão"}, {"C", "Comentário"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoExposicaoFRisco(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"O", "Ocasional"}, {"H", "Habitual"}};

    adicionarOpcoes(lista, opcoes);
}

void putSituacaoCipa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Ativo"}, {"E", "Extinto"}};

    adicionarOpcoes(lista, opcoes);
}

void putConceitoNota(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Aprova"}, {"R", "Reprova"}};

    adicionarOpcoes(lista, opcoes);
}

void putAutenticacaoModo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"KV9", "KV9"}, {"AD", "AD"}};

    adicionarOpcoes(lista, opcoes);
}

void putFormaProgresso(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"H", "Horizontal"}, {"V", "Vertical"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoProgresso(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Tempo de serviço"}, {"M", "Por mérito"}};

    adicionarOpcoes(lista, opcoes);
}

// Mixes two views in one field: active or inactive, and occupied or vacant. An entry holds just
// one of them, so an occupied place has "O" and not "A", and a filter on "A" alone leaves it out.
void putStatusQuadro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Ativo"}, {"I", "Inativo"}, {"O", "Ocupado"}, {"D", "Desocupado"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoTabela(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"F", "Steps fixos"}, {"M", "Média salarial"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoSalario(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"V", "Valor"}, {"H", "Hora"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoValidade(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "0"}, {"1", "1"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoFerias(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"N", "Normal"}, {"C", "Coletiva"}, {"S", "Saldo"}, {"P", "Parcial"}};

    adicionarOpcoes(lista, opcoes);
}

// Zero is active and one is inactive, the reverse of a usual flag. Reading the value as a boolean
// "active" would invert its meaning; putStatus gives the same two states as letters.
void putStatusNumerico(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Ativo"}, {"1", "Inativo"}};

    adicionarOpcoes(lista, opcoes);
}

// Names the type a formula returns. "B" is the logical result, and "V" is a value and not the "V"
// for true that the description of "B" mentions.
void putTipoRetornoFormula(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"V", "Valor"}, {"D", "Data"}, {"B", "Lógico V/F"}, {"T", "Texto"}};

    adicionarOpcoes(lista, opcoes);
}

// The kinds of putTipoAnotacao with the general note "A" added in front. The other three keep
// their codes, so a value from the shorter list is also valid here.
void putTipoAnotacaoCompleta(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Anotação"}, {"E", "Elogio"}, {"R", "Repreensão"}, {"C", "Comentário"}};

    adicionarOpcoes(lista, opcoes);
}

void putAbrangenciaEvento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"I", "Individual"}, {"C", "Coletiva"}};

    adicionarOpcoes(lista, opcoes);
}

void putCalculoMovimentacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "E"}, {"A", "A"}};

    adicionarOpcoes(lista, opcoes);
}

// Numbers the sources of a cost centre, while putTipoGeracaoCentroCusto uses two-letter codes:
// having no cost centre is "1" here and "SI" there.
void putOrigemCentroCusto(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Sem informação de centro de custo"},
        {"2", "C.Custo específico"},
        {"3", "C.Custo informado"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putPrioridadeFornecedor(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"C", "C"}, {"P", "P"}};

    adicionarOpcoes(lista, opcoes);
}

// The choice reads as a flag: "1" takes the salary in proportion to the days bought, "0" the full
// salary. For a salary of 3000 and 15 days bought out of 30, the proportional base would be 1500.
void putDescVTPorUso(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Salário proporc. ao nº de dias comprados"}, {"0", "Salário"}};

    adicionarOpcoes(lista, opcoes);
}

void putBaseProcessoVale(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"D", "Tabela de dias"}, {"E", "Escala de trabalho"}};

    adicionarOpcoes(lista, opcoes);
}

void putDescVT_VR_PorPedido(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Pedido de compra (Benefício)"}, {"0", "Cadastro de vale"}};

    adicionarOpcoes(lista, opcoes);
}

// "0" leaves the provision as it is, "1" writes it off in full and "2" writes off only the
// charges. The value is not a plain flag, since any test for non-zero also catches the partial
// case "2".
void putProvisao13(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Não baixar"},
        {"1", "Baixar completamente"},
        {"2", "Baixar apenas encargos (FGTS)"},
    };

    adicionarOpcoes(lista, opcoes);
}

// "D" stands for the inactive people, not for "I" as in putStatus. A filter built on this choice
// has to map it to the status and cannot compare the letters.
void putAbrangenciaPessoa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Todos"}, {"A", "Apenas ativos"}, {"D", "Apenas inativos"}};

    adicionarOpcoes(lista, opcoes);
}

// The automatic difference "A" exists only here; the batch form in putTipoReajusteLote offers the
// salary floor "S" instead. Percentage and value share their codes in both lists.
void putTipoReajuste(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"P", "Percentual"}, {"V", "Valor"}, {"A", "Diferença automática"}};

    adicionarOpcoes(lista, opcoes);
}

// The batch form of putTipoReajuste. It starts with the fixed value and not with the percentage,
// so taking the first entry as the default gives a different result in each list.
void putTipoReajusteLote(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"V", "Valor"}, {"S", "Piso salarial"}, {"P", "Percentual"}};

    adicionarOpcoes(lista, opcoes);
}

// The number tells how to read the period given: "1" for that month alone, "2" for that month
// onwards and "3" for a closed range, which needs a second month. With March as the start, "1"
// covers March and "2" covers March, April and so on.
void putTipoCompetenciaPrev(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Não informado"},
        {"1", "Apenas competência informada"},
        {"2", "A partir da competência informada"},
        {"3", "Apenas no intervalo informado"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The unmarked state is "2" and not "0", so a test for non-zero is true for both. Only a
// comparison with "1" tells them apart.
void putMarcadoDesmarcado(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Marcado"}, {"2", "Desmarcado"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoDesconto(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"V", "Valor"}, {"P", "Percentual"}};

    adicionarOpcoes(lista, opcoes);
}

void putOrigemReceita(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"E", "Arrecadação de eventos"},
        {"P", "Patrocínio"},
        {"A", "Arrecadação de evento e patrocínio"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoIndicador(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"P", "Progressivo"}, {"R", "Regressivo"}};

    adicionarOpcoes(lista, opcoes);
}

// Denied comes first and has the code "0", so a value that falls back to zero or to the first
// entry denies access.
void putAcessoDefault(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Negado"}, {"1", "Autorizado"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoHorario(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Trabalho"}, {"1", "Folga"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoLayout(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Envio"}, {"R", "Recebimento"}};

    adicionarOpcoes(lista, opcoes);
}

// The kind says where a layout item gets its content: a field, a fixed value, a formula, the user,
// a running number or a total, while "Q" breaks the line. Running numbers and totals are refined
// by putTipoSequencialLayoutRegistro and putTipoTotalizadorLayoutRegistro.
void putTipoLayoutRegistro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"C", "Campo"},      {"V", "Valor fixo"},      {"F", "Fórmula"},     {"P", "Inf. pelo usuário"},
        {"S", "sequencial"}, {"Q", "Quebra de linha"}, {"T", "Totalizador"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Here "N" is a number and "D" a date, unlike in putTipoCampo, where "N" is the date and "D" the
// number. A type code cannot be passed from one field to the other.
void putFormatoLayoutRegistro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Texto"}, {"N", "Número"}, {"D", "Data"}, {"H", "Hora"}};

    adicionarOpcoes(lista, opcoes);
}

void putAlinhamentoLayoutRegistro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Esquerda"}, {"D", "Direita"}};

    adicionarOpcoes(lista, opcoes);
}

// The scope of a running number: counted for the record, counted over the file, or set by hand.
void putTipoSequencialLayoutRegistro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"R", "Registro"}, {"A", "Arquivo"}, {"M", "Manual"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoTotalizadorLayoutRegistro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"C", "Campo"}, {"R", "Registro"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoGeracao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"G", "Dados gerais"}, {"M", "Movimentação"}};

    adicionarOpcoes(lista, opcoes);
}

void putDirecionamento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Ascendente"}, {"D", "Descendente"}};

    adicionarOpcoes(lista, opcoes);
}

// Extends the pair of putTipoExposicaoFRisco with "I" for no exposure. In putTipoExposicao the
// same "I" means intermittent exposure, so mixing the two lists would turn an exposure into none.
void putTipoExposicaoCompleta(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"I", "Inexistente"}, {"O", "Ocasional"}, {"H", "Habitual"}};

    adicionarOpcoes(lista, opcoes);
}

void putCodDoencas(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"DIC", "DIC"}, {"TUM", "TUM"}, {"DIM", "DIM"}, {"DSN", "DSN"},
        {"DEN", "DEN"}, {"DOA", "DOA"}, {"DCV", "DCV"}, {"DRE", "DRE"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putLocalHorario(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Aprendiz"}, {"E", "Empresa"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoHorarioContrato(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"D", "Diário"}, {"S", "Semanal"}, {"O", "Outro"}};

    adicionarOpcoes(lista, opcoes);
}

void putAtitude(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Extrovertido"}, {"I", "Introvertido"}};

    adicionarOpcoes(lista, opcoes);
}

// The letters do not match the Portuguese words: "F" is the emotional and "T" the rational side.
// putAtitude, putPercepcao and putEstilovida each give one more such pair, and the four letters
// together describe a profile, for example "ESTJ".
void putJulgamento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"F", "Emotivo"}, {"T", "Racional"}};

    adicionarOpcoes(lista, opcoes);
}

// "N" is the intuitive side here, since "I" already marks the introvert in putAtitude; the letters
// stay distinct when the four results are written side by side.
void putPercepcao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Sensitivo"}, {"N", "Indutivo"}};

    adicionarOpcoes(lista, opcoes);
}

void putEstilovida(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"P", "Perceptivo"}, {"J", "Julgador"}};

    adicionarOpcoes(lista, opcoes);
}

void putDadosListaRamais(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"A", "Dados pessoais e profissionais"},
        {"P", "Somente dados pessoais"},
        {"F", "Somente dados profissionais"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The codes answer a yes-or-no question, whether the item is public, so "N" stands for internal.
// The texts name the two outcomes instead of showing yes and no.
void putPublica(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Pública"}, {"N", "Interna"}};

    adicionarOpcoes(lista, opcoes);
}

// "N" records that no priority applies, and stands last although it is the weakest. Neither the
// order of the list nor that of the letters can be used to sort by urgency.
void putPrioridadeAlfa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"B", "Baixa"}, {"M", "Médio"}, {"A", "Alto"}, {"I", "Iminente"}, {"N", "Nenhum"},
    };

    adicionarOpcoes(lista, opcoes);
}

// "E", "I" and "P" grade how continuous the exposure is, and "N" says there is none. The codes
// differ from those of putTipoExposicaoCompleta, where no exposure is "I".
void putTipoExposicao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"E", "Eventual"}, {"I", "Intermitente"}, {"P", "Permanente"}, {"N", "Nenhum"}};

    adicionarOpcoes(lista, opcoes);
}

// The grades rise from tolerable to intolerable, with "N" for no risk at the end. The letters
// follow no order, so comparing grades needs an explicit ranking and not a text comparison.
void putGraduacaoRisco(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"T", "Tolerável"}, {"M", "Moderado"}, {"S", "Substancial"}, {"I", "Intolerável"}, {"N", "Nenhum"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The limit applies per day, with the balance kept as a current account, or per month on overtime
// less absences. For 12 hours of overtime and 5 of absence, the monthly form looks at 7 hours.
void putFormaLimiteHora(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"D", "Diário (conta corrente)"}, {"M", "Mensal (extras - faltas)"}};

    adicionarOpcoes(lista, opcoes);
}

void putFormaEnvio(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"E", "Evento"},
        {"P", "Percentual"},
        {"H", "Quantidade de horas"},
        {"F", "Fórmula"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoEscala(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Semanal"}, {"T", "Turno"}};

    adicionarOpcoes(lista, opcoes);
}

// "1" applies the tolerance to punches on both sides of the scheduled time; the other two limit it
// to one side. For a schedule of 08:00, a punch at 07:55 is covered by "1" and "2", and one at
// 08:05 by "1" and "3".
void putCarencia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Normal (considerar para ambos)"},
        {"2", "Considerar a carência (extras/atrasos) apenas para batimentos realizados antes do programado"},
        {"3", "Considerar a carência (extras/atrasos) apenas para batimentos realizados após o programado"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putLocalizacaoAlfa(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"I", "Interno"}, {"E", "Externo"}};

    adicionarOpcoes(lista, opcoes);
}

void putReceberRemuderacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "S"}, {"R", "R"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoClassificacaoSalarial(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"C", "C"}, {"E", "E"}};

    adicionarOpcoes(lista, opcoes);
}

// The codes widen with the number: "1" for the owner alone, "2" for the owner's group as well and
// "3" for all users. This list only offers the choice; whoever opens the item has to apply it.
void putRestricaoRBA(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Disponível apenas para mim"},
        {"2", "Disponível para mim e usuários do meu grupo"},
        {"3", "Disponível para todos os usuários"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The week starts on Monday with "1" and ends on Sunday with "7". The C library's tm_wday counts
// from Sunday as 0, so Sunday needs converting from 0 to 7, while Monday to Saturday already
// agree.
void putDiasSemanaCompleto(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "SEGUNDA"}, {"2", "TERÇA"},  {"3", "QUARTA"},  {"4", "QUINTA"},
        {"5", "SEXTA"},   {"6", "SÁBADO"}, {"7", "DOMINGO"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The tables whose changes the audit log can follow, as the catalogue describes them; a table the catalogue does not
// declare (its module is not installed) is left out.
void putTabelasControladas(TStrings& lista)
{
    // The names only select tables in the catalogue; the items take their name and description
    // from the table object found. Their order here is the order of the list. A new entry has to
    // match a name that getTabela can find, or it is skipped without a message.
    static constexpr const char* tabelas[] = {
        "pessoas",
        "hierarquias",
        "departamentos",
        "cargos",
        "funcoes",
        "pessoas_dependentes",
        "func_pensionistas",
        "fp_eventos",
        "fp_pag_convenios",
        "sindicatos",
        "sel_processos",
        "candidatos",
        "sel_requisicoes",
        "pessoas_movimentacoes",
        "pessoas_anotacoes",
        "smt_profissionais",
        "smt_laboratorios",
        "epi_itens",
        "epi_fabricantes",
        "smt_tabela_medidores",
        "pessoas_medicamentos",
        "pessoas_anamnese",
        "pessoas_atestados",
        "beneficios",
        "smt_exames_clinicos",
        "smt_exames_audiometricos",
        "smt_exames_laboratoriais",
        "smt_aso",
        "pcmso",
        "ppra",
        "smt_cat",
        "ben_movimentacao_mensal",
        "pessoas_beneficios",
        "ben_fornecedores",
        "ppra_cronograma",
        "cs_tabela_salarios",
        "cs_pesquisas",
        "cs_tabela_empresas",
        "tabela_estabelecimentos_ensino",
        "pessoas_contratos_trabalho",
        "tre_tabela_recursos",
        "tre_tabela_entidades",
        "tre_tabela_instrutores",
        "tre_tabela_cursos",
        "epc_itens",
        "treinamentos",
        "smt_agenda",
        "fp_centrocustos",
        "pessoas_cursos",
    };

    // Without a loaded database structure nothing can be looked up, so the function returns and
    // leaves the list as it was. The outer pointer is tested first, because the second test reads
    // through it.
    if (!dbStruct || !dbStruct->fEstrutura)
        return;
    for (const char* nome : tabelas)
        if (const TTabela* tabela = dbStruct->fEstrutura->getTabela(nome))
            adicionarItem(lista, tabela->getDescricao(), tabela->getNome(), tabela->getDescricao());
}

// The letters are not initials: "C" is text, "B" a character, "D" a number, "M" a number with
// decimals and "N" a date. Code that reads this field has to use the table, since "N" for a number
// or "D" for a date would be wrong here.
void putTipoCampo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"B", "Caracter"}, {"C", "Texto"}, {"D", "Numérico"}, {"M", "Numérico com decimal"}, {"N", "Data"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoConceito(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"N", "Nota"}, {"P", "Pergunta"}, {"A", "Notas e perguntas"}};

    adicionarOpcoes(lista, opcoes);
}

// Two-digit codes, shown together with the description. The leading zero belongs to the code: "01"
// and "1" are different strings, and the lookup value has to keep both digits.
void putFormaIngressaoCompleta(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"01", "Concurso (efetivo)"},
        {"02", "Sem Concurso"},
        {"03", "Concursado"},
        {"04", "Sem Concurso ou Reintegrado"},
        {"05", "Comissionado"},
        {"06", "Substituição de Cargo Comissionado"},
        {"07", "Contratado Temporariamente"},
        {"08", "Mandato Eletivo"},
        {"09", "A Disposição"},
        {"10", "Estagiário "},
        {"11", "Pensionista "},
        {"12", "Outros"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// The empty option is shown as the bare separator.
void putTipoAposentadoria(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"", ""},
        {"1", "Aposentadoria decorrente de invalidez"},
        {"2", "Aposentadoria decorrente de tempo de serviço"},
        {"3", "Aposentadoria decorrente de idade"},
        {"4", "Aposentadoria compulsória"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putTipoPensionista(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Temporária"}, {"2", "Vitalícia"}};

    // The blank is added by itself and not as a table row, so it does not take the joined form;
    // putTipoAposentadoria keeps its empty option in the table and gets the separator.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// The sources for a cost centre. The first choice tries the employee's own and falls back to the
// department; the other two name one source with no fallback. putTipoGeracaoCentroCusto repeats
// these codes and adds two more.
void putOpcoesCentroCusto(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"GP", "Colaborador(prioridade) ou departamento"},
        {"CO", "Cadastro do colaborador"},
        {"DP", "Cadastro do departamento"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putReferencia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"V", "Valor"}, {"H", "Hora"}, {"D", "Dia"}, {"P", "Percentual"}, {"T", "Tarefa"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Besides yes and no, the item may count only for holidays or only for the 13th salary, whose code
// is the digit "3". Testing for "S" alone therefore leaves out these two partial cases.
void putIncidencias(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Sim"}, {"N", "Não"}, {"F", "Férias"}, {"3", "13° Salário"}};

    adicionarOpcoes(lista, opcoes);
}

// The codes of putIncidencias plus "P". A value "P" has no entry in the shorter list, so the two
// lists are not interchangeable in that direction.
void putIncidenciasIrrf(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"S", "Sim"}, {"N", "Não"}, {"F", "Férias"}, {"3", "13° Salário"}, {"P", "P.L."}};

    adicionarOpcoes(lista, opcoes);
}

// Two-digit codes with the code in the text. "00" means that the amount is not part of the base,
// and the codes from "91" on mark an incidence suspended by a court ruling, with separate ones for
// the 13th salary and the notice pay.
void putIncidenciasFGTS(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"00", "Não é Base de Cálculo do FGTS"},
        {"11", "Base de Cálculo do FGTS"},
        {"12", "Base de Cálculo do FGTS 13° salário"},
        {"21", "Base de Cálculo do FGTS Rescisório (aviso prévio)"},
        {"31", "Desconto eConsignado"},
        {"91", "Incidência suspensa em decorrência de decisão judicial"},
        {"92", "Incidência suspensa em decorrência de decisão judicial - FGTS 13º salário"},
        {"93", "Incidência suspensa em decorrência de decisão judicial - FGTS aviso prévio indenizado"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// The same scheme as putIncidenciasFGTS for the union contribution: "00", "11" and "91" keep their
// general sense, but "31" is the contribution withheld and not a loan deduction.
void putIncidenciaCS(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"00", "Não é base de cálculo"},
        {"11", "Base de cálculo"},
        {"31", "Valor da contribuição sindical laboral descontada"},
        {"91", "Incidência suspensa em decorrência de decisão judicial"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// Adds to the three sources of putOpcoesCentroCusto the choice of no cost centre, "SI", and of one
// specific centre, "ES". With "ES" the source is not looked up from a person or department, so the
// centre itself has to be given elsewhere.
void putTipoGeracaoCentroCusto(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"GP", "Colaborador (prioridade) ou departamento"},
        {"CO", "Cadastro do colaborador"},
        {"DP", "Cadastro do departamento"},
        {"SI", "Sem informação de centro de custo"},
        {"ES", "Centro de custo específico"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The entries are grouped by meaning and not by number: "1" stands fifth, after "4". Where a text
// names a priority, the first source wins and the second serves when the first has none; "4" uses
// the employee alone, with no fallback.
void putTipoGeracaoContaAuxiliar(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Conta auxiliar específica"},
        {"2", "Colaborador (prioridade) ou Configuração"},
        {"3", "Colaborador (prioridade) ou Depto. do colaborador"},
        {"4", "Apenas do colaborador"},
        {"1", "Depto. da configuração (prioridade) ou Depto. do colaborador"},
        {"9", "Sem informação de conta auxiliar"},
    };

    adicionarOpcoes(lista, opcoes);
}

// This list and the date lists below it number their choices separately. "1" is the generation
// date in each of them, but the due date of the title is "5" here, "3" in putDataDARF, "4" in
// putDataGPS and "7" in putDataRPA, so a date choice cannot be copied between document kinds.
void putDataFerias(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},   {"2", "Data do aviso"},        {"3", "Data início processo"},
        {"4", "Data fim processo"}, {"5", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Differs from putDataFerias only in "2", which is the leave date here and the notice date there.
// A mix-up of the two lists would go unnoticed for the other four codes.
void putDataRescisao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},   {"2", "Data do afastamento"},  {"3", "Data início processo"},
        {"4", "Data fim processo"}, {"5", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

// A shorter list with no process dates: "2" is the assessment date and "3" the due date, whereas
// "3" in putDataRescisao is the start of the process.
void putDataDARF(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},
        {"2", "Data da apuração"},
        {"3", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putDataGuiaSindical(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},
        {"2", "Data do documento"},
        {"3", "Data do processamento"},
        {"4", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The longest of the date lists, because a service has its own start and end beside those of the
// process: "2" and "3" are the service dates, "4" and "5" the process dates.
void putDataRPA(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},      {"2", "Data início serviço"}, {"3", "Data fim serviço"},
        {"4", "Data início processo"}, {"5", "Data fim processo"},   {"6", "Data lançamento"},
        {"7", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The two middle choices are derived from the competence: for February 2024, "2" gives 1 February
// and "3" gives 29 February. The last day depends on the month and on leap years.
void putDataGPS(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},
        {"2", "Primeiro dia competência"},
        {"3", "Último dia competência"},
        {"4", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Has the same five choices and codes as putDataRescisao, but in its own table; a change to one
// has to be repeated in the other to keep them alike.
void putDataGRRF(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Data da geração"},   {"2", "Data do afastamento"},  {"3", "Data início processo"},
        {"4", "Data fim processo"}, {"5", "Vencimento do título"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The codes are lower-case words and not letters, and "codigo" is shown as the registration
// number. "id" is a different number from it, so the same digits can point to different people
// depending on this choice.
void putCampoReferencia(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"codigo", "Matrícula"}, {"id", "ID"}, {"cracha", "Núm. do crachá"}};

    adicionarOpcoes(lista, opcoes);
}

void putCodigosTipoMovimento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"01", "Inclusão"},
        {"02", "Alteração"},
        {"03", "Cancelamento"},
        {"04", "Exclusão"},
    };

    // Empties the list before filling it, so calling this twice gives four entries and not eight.
    // It also drops whatever the caller added earlier; a blank entry in front has to be inserted
    // after this call.
    lista.Clear();
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putTipoContrib(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Contribuição Sindical Compulsória"},
        {"2", "Contribuição Associativa"},
        {"3", "Contribuição Assistencial"},
        {"4", "Contribuição Confederativa"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putCategoriaVersaoMovFinanceiro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"B", "Básica"},
        {"C", "Complementar"},
        {"S", "Substitutiva parcial"},
        {"T", "Substitutiva total"},
    };

    adicionarOpcoes(lista, opcoes);
}

// Goes beyond putInscricaoESocial with "3" for CEI and "4" for anything else. "1" and "2" agree in
// both lists, but "3" and "4" have no counterpart there.
void putTipoInscricaoEntidade(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "CNPJ"}, {"2", "CPF"}, {"3", "CEI"}, {"4", "OUTRO"}};

    adicionarOpcoes(lista, opcoes);
}

// Chooses how the auxiliary account identifies a person. The composed form joins code, employee
// type and hierarchy code, so it is longer than the simple registration and tells apart people who
// share a code in different hierarchies.
void putCampoContaAux(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"I", "ID colaborador"},
        {"M", "Matrícula simples"},
        {"C", "Matrícula composta (código + tipo do colaborador + código da hierarquia)"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The numbers rise towards real use: simulation is "1", tests "2" and production "3". Production
// is last, so a default that takes the first entry stays in simulation.
void putAmbienteControlador(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Ambiente simulado"},
        {"2", "Ambiente de testes"},
        {"3", "Ambiente de produção"},
    };

    adicionarOpcoes(lista, opcoes);
}
