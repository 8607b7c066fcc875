// The occupational health and safety value lists: examinations, health certificates, accident communications, risk
// factors, the accident-prevention committee, protective equipment and vaccination.
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "uListas.h"
#include "uListasOpcoes.h"

#include <algorithm>
#include <string_view>

void putTipoExameClinicoRelatorio(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"C", "Clínico"}, {"A", "Audiométrico"}, {"L", "Laboratorial"}};

    adicionarOpcoes(lista, opcoes);
}

void putSubTipoExameClinicoRelatorio(TStrings& lista)
{
    // The empty choice is a row of this table, so no adicionarBranco call is needed; adding one
    // would give the list two empty entries.
    static constexpr TOpcao opcoes[] = {{"", ""}, {"R", "Inicial"}, {"S", "Sequencial"}};

    adicionarOpcoes(lista, opcoes);
}

void putBRPDH_PPP(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"BR", "Benficiário reabilitado"},
        {"PDH", "Portador de Deficiência Habilitado"},
        {"NA", "Não Aplicável"},
    };

    // Asks for the code together with the description, unlike the other lists of this file, so the
    // short codes are part of what the user reads.
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putEmitentesCAT(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Empregador"},
        {"2", "Cooperativa"},
        {"3", "Sindicato de trabalhadores avulsos não portuários"},
        {"4", "Órgão Gestor de Mão de Obra"},
        {"5", "Empregado"},
        {"6", "Dependente do empregado"},
        {"7", "Entidade Sindical competente"},
        {"8", "Médico assistente"},
        {"9", "Autoridade Pública"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoCAT(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Inicial"}, {"2", "Reabertura"}, {"3", "Comunicado de óbito"}};

    adicionarOpcoes(lista, opcoes);
}

void putFiliacaoPrevidencia(TStrings& lista)
{
    // The codes jump from "2" to "7", so a code cannot be worked out from the position: "7" is the
    // third row. Look entries up by code, not by index.
    static constexpr TOpcao opcoes[] = {
        {"1", "Empregado"},
        {"2", "Trabalhador Avulso"},
        {"7", "Segurado Especial"},
        {"8", "Médico residente (Lei nº 8.138/90)"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The units the protective-equipment items are measured in, each once.
void putTipoUnidade(TStrings& lista)
{
    TQueryBuilder builder("epi_itens");
    // The database removes the repeated units. Under `distinct`, many databases accept a sort
    // column only if it is also selected, so this field and the one in setOrderBy have to change
    // together.
    builder.setFields("distinct unidade");
    builder.setOrderBy("unidade");
    // The unique_ptr frees the query on every way out, including an exception in the loop. The
    // loop makes no open call of its own, so it counts on CreateQuery(true) returning a query that
    // is ready to read.
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    // With no rows, Eof() holds right after First() and the list gets no entries. Without the
    // Next() in the loop header the same row would be read forever.
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string unidade = q->FieldByName("unidade").AsString();
        // A unit has no separate code, so the same string serves for all three arguments.
        adicionarItem(lista, unidade, unidade, unidade);
    }
}

void putTipoInscricaoFabricante(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "CNPJ"}, {"2", "CPF"}, {"3", "CEI"}, {"4", "OUTRO"}};

    adicionarOpcoes(lista, opcoes);
}

void putStatusASO(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"P", "Pendente"}, {"C", "Concluído"}};

    adicionarOpcoes(lista, opcoes);
}

void putParecerASO(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Apto"}, {"2", "Inapto"}};

    adicionarOpcoes(lista, opcoes);
}

void putTrabalhoAlturaASO(TStrings& lista)
{
    // "Apto" is "A" here but "1" in putParecerASO, and "Inapto" is "I" here but "2" there, so a
    // value of one field cannot be looked up in the list of the other.
    static constexpr TOpcao opcoes[] = {{"N", "Não aplicável"}, {"A", "Apto"}, {"I", "Inapto"}};

    adicionarOpcoes(lista, opcoes);
}

void PutIntensidade(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"B", "Baixa"}, {"M", "Média"}, {"A", "Alta"}, {"I", "Inexistente"}};

    adicionarOpcoes(lista, opcoes);
}

void PutAvaliacaoPPRA(TStrings& lista)
{
    // Both words begin with Q: "Q" stands for the qualitative one and "T" for the quantitative
    // one.
    static constexpr TOpcao opcoes[] = {{"Q", "Qualitativa"}, {"T", "Quantitativa"}};

    adicionarOpcoes(lista, opcoes);
}

void putTiposRiscos(TStrings& lista, bool branco)
{
    static constexpr TOpcao opcoes[] = {
        {"A", "Ausência de fator de risco"},
        {"Q", "Químico"},
        {"F", "Físico"},
        {"B", "Biológico"},
        {"E", "Ergonômico"},
        {"M", "Mecânico"},
        {"P", "Perigosos"},
        {"R", "Associação de fatores de risco"},
        {"O", "Outros fatores de risco"},
    };

    if (branco)
        adicionarItem(lista, "Todos", "", "");
    adicionarOpcoes(lista, opcoes);
}

void putTiposRiscos(TStrings& lista)
{
    putTiposRiscos(lista, false);
}

void putSituacoesSmt(TStrings& lista, bool Candidato)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Admissional"},         {"1", "Periódico"},
        {"2", "Retorno ao trabalho"}, {"3", "Mudança de riscos ocupacionais"},
        {"4", "Monitoração pontual"}, {"9", "Demissional"},
    };

    // A candidate is only examined on admission, periodically or for occasional monitoring.
    static constexpr std::string_view doCandidato[] = {"0", "1", "4"};

    // With `Candidato` false the first half of the test is already true and all six situations
    // pass. With it true, "0", "1" and "4" pass while "2", "3" and "9" are dropped. The order
    // comes from `opcoes`, so rearranging `doCandidato` changes nothing.
    adicionarOpcoesSe(lista, opcoes, TTextoOpcao::Descricao, [&](const TOpcao& opcao) {
        return !Candidato ||
               std::find(std::begin(doCandidato), std::end(doCandidato), opcao.codigo) != std::end(doCandidato);
    });
}

void putSituacoesSmt(TStrings& lista)
{
    putSituacoesSmt(lista, false);
}

namespace
{
// Shared by the two result lists below. putResultadoExame takes its rows by position, so "Normal"
// and "Alterado" have to stay first; a row inserted before them would push "Alterado" out of the
// short list.
constexpr TOpcao opcoesResultado[] = {{"1", "Normal"}, {"2", "Alterado"}, {"3", "Estável"}, {"4", "Agravamento"}};
} // namespace

// The first two results of putResultadoCompleto.
void putResultadoExame(TStrings& lista)
{
    adicionarBranco(lista);
    // first(2) is a view of the shared table, not a copy. It requires at least two rows; with the
    // present four it covers "1" and "2" and leaves out "3" and "4".
    adicionarOpcoes(lista, std::span(opcoesResultado).first(2));
}

void putResultadoCompleto(TStrings& lista)
{
    // The blank goes in before the results so that it is the first entry, as in putResultadoExame.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoesResultado);
}

void putResultadoOrigem(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"O", "Ocupacional"}, {"N", "Não-ocupacional"}};

    adicionarOpcoes(lista, opcoes);
}

void putGrauRisco(TStrings& lista)
{
    // The grade is its own description, so code and text are the same digit.
    static constexpr TOpcao opcoes[] = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}};

    adicionarOpcoes(lista, opcoes);
}

void putAmbienteTrabalhoPPRA(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"NA", "Não se aplica"},    {"NC", "Não comporta"}, {"NE", "Não existente"},
        {"NN", "Não é necessário"}, {"E", "Existente"},     {"S", "Satisfatório"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putUtilizacaoEPC(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Não se aplica"}, {"1", "Não implementa"}, {"2", "Implementa"}};

    adicionarOpcoes(lista, opcoes);
}

// Fills only an empty list: a list that already holds options is left as it is.
void putTipoMembro(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"P", "Presidente"},
        {"V", "Vice-presidente"},
        {"S", "Secretário"},
        {"T", "Subcomissão de eventos"},
        {"C", "Subcomissão de comunicação"},
        {"A", "Subcomissão de acidentes e incidentes"},
        {"E", "Subcomissão de eleições"},
        {"R", "Subcomissão de mapas de riscos"},
        {"I", "Subcomissão de SIPAT"},
        {"M", "Subcomissão de PPRA/PCMSO"},
        {"D", "Subcomissão de saúde"},
        {"O", "Membro"},
    };

    // Makes repeated calls harmless: the first one adds twelve roles, the next finds a count of 12
    // and returns. To reload the list, the caller has to clear it first.
    if (lista.Count() > 0)
        return;
    adicionarOpcoes(lista, opcoes);
}

// Fills only an empty list, like putTipoMembro.
void putPosicao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Titular"}, {"S", "Suplente"}};

    // The test looks at the count, not at the contents. A list still holding the roles of
    // putTipoMembro keeps them and gets neither "Titular" nor "Suplente".
    if (lista.Count() > 0)
        return;
    adicionarOpcoes(lista, opcoes);
}

void putTiposAcidentes(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Típica"},
        {"2", "Doença"},
        {"3", "Trajeto para o local de trabalho ou entre o local de trabalho e residência"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTiposLocalAcidente(TStrings& lista)
{
    // "Outros" has code "9" right after "6", so the codes do not follow the row numbers.
    static constexpr TOpcao opcoes[] = {
        {"1", "Estabelecimento do empregador no Brasil"},
        {"2", "Estabelecimento do empregador no Exterior"},
        {"3", "Estabelecimento de terceiros onde o empregador presta serviços"},
        {"4", "Via pública"},
        {"5", "Área rural"},
        {"6", "Embarcação"},
        {"9", "Outros"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putIniciativaCAT(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Iniciativa do empregador"},
        {"2", "Ordem judicial"},
        {"3", "Determinação de órgão fiscalizador"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putLateralidades(TStrings& lista)
{
    // "0" is a stored answer, not an empty one: it says that no side applies, and code testing for
    // a missing value must not treat it as blank.
    static constexpr TOpcao opcoes[] = {{"0", "Não aplicável"}, {"1", "Esquerda"}, {"2", "Direita"}, {"3", "Ambas"}};

    adicionarOpcoes(lista, opcoes);
}

void PutObservacoes(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Concluída"}, {"2", "Em desenvolvimento"}, {"3", "A ser concluída"}};

    adicionarOpcoes(lista, opcoes);
}

void PutPrioridade(TStrings& lista)
{
    // The letters run from the shortest term to the longest: immediate, then up to 4, 8 and 12
    // months. Sorting by code therefore sorts by urgency.
    static constexpr TOpcao opcoes[] = {
        {"A", "Solução imediata"},
        {"B", "Solução com prazo mínimo de até 04 meses"},
        {"C", "Solução com prazo médio de até 08 meses"},
        {"D", "Solução com prazo longo de até 12 meses"},
    };

    adicionarOpcoes(lista, opcoes);
}

void PutTipoAvaliacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Avaliação"}, {"R", "Reconhecimento"}};

    adicionarOpcoes(lista, opcoes);
}

void PutTipoVacina(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"OA", "Organismo atenuado (vivo, não patogênico)"},
        {"OI", "Organismo inativado ou morto"},
        {"TC", "Toxoide-composto tóxico inativado (formol)"},
        {"VS", "Vacinas de subunidades (proteínas recombinantes, LPS, VLPs)"},
        {"VC", "Vacinas conjugadas"},
        {"VD", "Vacinas de DNA"},
        {"VR", "Vetores recombinantes (adenovírus, poxvírus)"},
        {"OU", "Outras"},
    };

    adicionarOpcoes(lista, opcoes);
}

void PutClassificacaoVacina(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"B", "Bacteriana"}, {"V", "Viral"}};

    adicionarOpcoes(lista, opcoes);
}

void PutLocalVacinacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Própria empresa, por meio de clínica de vacinação licenciada"},
        {"2", "Própria empresa, na Unidade de Serviço de Saúde"},
        {"3", "Rede pública de saúde - SUS"},
        {"4", "Clínica de vacinação particular"},
    };

    adicionarOpcoes(lista, opcoes);
}

void PutSituacaoVacinacao(TStrings& lista)
{
    // "N" means that the vaccine was not given. In putTrabalhoAlturaASO the same letter means "not
    // applicable", so the two must not share a test.
    static constexpr TOpcao opcoes[] = {{"N", "Não aplicada"}, {"A", "Aplicada"}, {"R", "Recusada"}};

    adicionarOpcoes(lista, opcoes);
}

void putCodSefip(TStrings& lista)
{
    // The codes double as texts. The first three begin with the capital letter O, not with a zero;
    // typed with a zero, they would no longer match.
    static constexpr TOpcao opcoes[] = {
        {"O1", "O1"}, {"O2", "O2"}, {"O3", "O3"}, {"P1", "P1"}, {"P2", "P2"}, {"P3", "P3"},
        {"Q1", "Q1"}, {"Q2", "Q2"}, {"Q3", "Q3"}, {"Q4", "Q4"}, {"Q5", "Q5"}, {"Q6", "Q6"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putAmbienteTipos(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Estabelecimento do próprio empregador"},
        {"2", "Estabelecimento de terceiros"},
        {"3", "Prestação em terceiros não considerados lotações tipos 03 a 09"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The eSocial registration types of a workplace, without "2" "CPF" and "5" "CGC".
void putAmbienteTiposInscricoes(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "CNPJ"}, {"3", "CAEPF"}, {"4", "CNO"}};

    // Puts the blank entry ahead of the types, so the list does not open on "CNPJ". The codes
    // differ from those of putTipoInscricaoFabricante: "3" is CAEPF here and CEI there, "4" is CNO
    // here and OUTRO there.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes);
}
