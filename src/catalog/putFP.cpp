// The payroll value lists: process kinds, variable-salary averaging, government return codes, bonds and categories,
// integration origins, terminations and notices.
#include "Texto.h"
#include "uCodigosGfip.h"
#include "uListas.h"
#include "uListasOpcoes.h"

#include <algorithm>
#include <string_view>
#include <vector>

// Fills caller-supplied lists with the choices of payroll fields, one function per value list. The
// usual function passes a compile-time table of code and description pairs straight to
// adicionarOpcoes; others filter the table by a parameter, put a blank entry first or have the
// code shown with the description. The short overloads supply default arguments to the fuller
// ones, and the averaging lists put a rule of their own ahead of a shared set. No state survives a
// call, and putCalculosEspecificos alone calls Clear on the list, when asked to.
void putCalculosFixos(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"fol", "Folha"},        {"ffe", "Folha e Férias"},   {"cfo", "Folha Complementar"},
        {"adt", "Adiantamento"}, {"a13", "Adt. 13º Salário"}, {"f13", "13º Salário"},
        {"fer", "Férias"},       {"sem", "Semanal"},          {"qui", "Quinzenal"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putCalculosValeEmprestimo(TStrings& lista)
{
    // These five codes and texts also stand in putCalculosFixos, which has cfo, adt, a13 and f13
    // besides. Nothing ties the two tables together, so a changed description has to be changed in
    // both.
    static constexpr TOpcao opcoes[] = {
        {"fol", "Folha"}, {"ffe", "Folha e Férias"}, {"fer", "Férias"}, {"sem", "Semanal"}, {"qui", "Quinzenal"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The list receives the regular processes that fit the payroll type, then the four that do not
// depend on it. "A" gives adt, fol, cfo, a13, f13, c13; "M" gives the same without adt; "Q" starts
// with qui and "S" with sem. An empty type gives all eight, while an unknown letter gives just the
// last four, with no error raised.
void putCalculosEspecificos(TStrings& lista, const std::string& tipoFolha, bool lLimparOpcoes)
{
    // The regular process of each payroll type ("A" monthly with advance, "M" monthly, "Q" fortnightly, "S" weekly);
    // an empty type offers them all.
    struct TCalculoDoTipo
    {
        TOpcao opcao;
        // A set of one-letter payroll types, not a single type: "AM" means that the process is
        // offered for "A" and also for "M".
        std::string_view tipos;
    };
    // The table order decides the order in the list, so with type "A" the advance comes before the
    // monthly payroll.
    static constexpr TCalculoDoTipo porTipo[] = {
        {{"adt", "Adiantamento de salário"}, "A"},
        {{"fol", "Folha mensal"}, "AM"},
        {{"qui", "Folha quinzenal"}, "Q"},
        {{"sem", "Folha semanal"}, "S"},
    };
    // These entries skip the type filter. A process that belongs to particular payroll types has
    // to go into porTipo instead, or it will be offered for all of them.
    static constexpr TOpcao sempre[] = {
        {"cfo", "Folha complementar"},
        {"a13", "Adiantamento de 13º salário"},
        {"f13", "13º salário"},
        {"c13", "Complemento de 13° salário"},
    };

    // Clearing has to come before the first addition. With false the new entries follow what the
    // caller has already put in the list.
    if (lLimparOpcoes)
        lista.Clear();
    // The length test makes a longer text such as "AM" match nothing, even though that text occurs
    // in the table; without it the type would be judged by its first letter alone. The comparison
    // is case-sensitive, so "m" does not select the monthly payroll.
    for (const TCalculoDoTipo& calculo : porTipo)
        if (tipoFolha.empty() || (tipoFolha.size() == 1 && calculo.tipos.find(tipoFolha[0]) != std::string_view::npos))
            adicionarOpcao(lista, calculo.opcao);
    adicionarOpcoes(lista, sempre);
}

void putCalculosEspecificos(TStrings& lista)
{
    // The empty type means "all types" to the filter, and true discards the earlier contents. A
    // caller that wants to keep its own entries has to use the three-argument form.
    putCalculosEspecificos(lista, "", true);
}

void putCalculosPensionista(TStrings& lista)
{
    // The same code can carry another text than in the other process lists: "fol" reads
    // "Folha/Rescisão" here and "Folha" in putCalculosFixos. Entries should therefore be matched
    // by code, not by description.
    static constexpr TOpcao opcoes[] = {
        {"fol", "Folha/Rescisão"}, {"cfo", "Folha complementar"},
        {"fer", "Férias"},         {"fpl", "Participação nos lucros (PL)/Rescisão"},
        {"adt", "Adiantamento"},   {"a13", "Adiantamento de 13º Salário"},
        {"f13", "13º Salário"},    {"c13", "Complemento de 13º Salário"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTiposDARF(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"F", "DARF I.R.R.F. (Funcionários/Diretores)"},
        {"A", "DARF I.R.R.F. (Autônomos)"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTiposAtosIndisciplinares(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Advertência"}, {"S", "Suspensão"}, {"R", "Repreensão"}};

    adicionarOpcoes(lista, opcoes);
}

namespace
{
// The averaging rules of a variable salary, after the rule proper to one kind of payment.
void putPesquisaSalarioVariavelApos(TStrings& lista, const TOpcao& propria, bool eventoGrat)
{
    // The proper rule goes in first, so the list starts with "2" and continues with "1", "3", "4"
    // and "5", plus "6" when eventoGrat is true. A caller has to pass a code that the shared set
    // does not use, and "2" is the one left free there.
    adicionarOpcao(lista, propria);
    putPesquisaSalarioVariavel(lista, eventoGrat);
}
} // namespace

void putPesquisaSalarioVariavelDecimo(TStrings& lista, bool eventoGrat)
{
    // Code "2" changes its meaning with the kind of payment: January to the processing month here,
    // the acquisition period for vacations, and the months before the leave for maternity and work
    // accidents. A stored "2" can be read only together with the kind of payment it was chosen
    // for.
    putPesquisaSalarioVariavelApos(lista, {"2", "De janeiro ao mês do processamento"}, eventoGrat);
}

void putPesquisaSalarioVariavelDecimo(TStrings& lista)
{
    // False leaves the option "6" out, so this form offers 2, 1, 3, 4 and 5.
    putPesquisaSalarioVariavelDecimo(lista, false);
}

void putPesquisaSalarioVariavelFerias(TStrings& lista, bool eventoGrat)
{
    putPesquisaSalarioVariavelApos(lista, {"2", "Nos meses do período aquisitivo"}, eventoGrat);
}

void putPesquisaSalarioVariavelFerias(TStrings& lista)
{
    putPesquisaSalarioVariavelFerias(lista, false);
}

void putPesquisaSalarioVariavel(TStrings& lista, bool eventoGrat)
{
    // The jump from "1" to "3" leaves room for the rule "2" that the payment-specific functions
    // add. Called directly, this function offers no "2", so a value saved from one of those lists
    // may have no entry here.
    static constexpr TOpcao opcoes[] = {
        {"1", "Nos últimos meses (padrão 12)"},
        {"3", "Valor informado nos lançamentos fixos"},
        {"4", "Último valor recebido"},
        {"5", "Fórmula"},
    };

    adicionarOpcoes(lista, opcoes);
    // The option is appended last, so the flag does not move the other entries. The flag has to
    // agree with the one used when the value was chosen, because a stored "6" has no entry in a
    // list built with false.
    if (eventoGrat)
        adicionarOpcao(lista, {"6", "Gratificações por função / média meses"});
}

void putPesquisaSalarioVariavel(TStrings& lista)
{
    putPesquisaSalarioVariavel(lista, false);
}

void putPesquisaSalarioVariavelSalarioMaternidade(TStrings& lista, bool eventoGrat)
{
    // The text and its default of 6 months are repeated in
    // PutPesquisaSalarioVariavelAcidenteTrabalho; a change meant for both kinds of leave has to be
    // made twice.
    putPesquisaSalarioVariavelApos(lista, {"2", "Nos últimos meses antes do afastamento (padrão 6)"}, eventoGrat);
}

void putPesquisaSalarioVariavelSalarioMaternidade(TStrings& lista)
{
    putPesquisaSalarioVariavelSalarioMaternidade(lista, false);
}

void PutPesquisaSalarioVariavelAcidenteTrabalho(TStrings& lista, bool eventoGrat)
{
    putPesquisaSalarioVariavelApos(lista, {"2", "Nos últimos meses antes do afastamento (padrão 6)"}, eventoGrat);
}

void PutPesquisaSalarioVariavelAcidenteTrabalho(TStrings& lista)
{
    PutPesquisaSalarioVariavelAcidenteTrabalho(lista, false);
}

void putTiposPrecoValorSalarioVariavel(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Valor atual da hora"}, {"2", "Média dos valores pagos"}};

    adicionarOpcoes(lista, opcoes);
}

void putTiposSalario(TStrings& lista)
{
    // Code "0" is a real choice, the monthly salary, so a value of zero must not be treated as
    // "not filled in".
    static constexpr TOpcao opcoes[] = {
        {"0", "Por mês"},
        {"1", "Por hora"},
        {"2", "Por tarefa/produção"},
        {"3", "Exclusivamente variável"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putCodigosRetencaoDirf(TStrings& lista)
{
    // The codes are four-character text. Turning "0561" into a number would lose the leading zero
    // and with it the match. The table is sorted neither by code nor by description, so a binary
    // search over it would fail.
    static constexpr TOpcao opcoes[] = {
        {"0561", "Trabalho assalariado"},
        {"0588", "Trabalho sem vínculo empregatício"},
        {"3208", "Aluguéis e royalties"},
        {"3223", "Resgate previdência privada"},
        {"5936", "Rendimentos decorrentes de decisão da Justiça do Trabalho"},
        {"1708", "Remuneração de serviços prestados por pessoa jurídica"},
        {"1889", "Rendimentos Recebidos Acumuladamente"},
        {"5944", "Pagamentos de PJ a PJ por serviços de factoring"},
        {"3280", "Pagamento PJ a cooperativa de trabalho"},
        {"5204", "Juros e indenizações de lucros cessantes"},
        {"9385", "Multas e vantagens"},
        {"6904", "Indenização por danos morais"},
        {"5928", "Rendimentos decorrentes de decisão da Justiça Federal"},
        {"3562", "Participação nos lucros ou resultados (PLR)"},
        {"3533", "Aposentadoria, reserva, reforma ou pensão"},
        {"8045", "Demais rendimentos"},
    };

    // The blank is added before the table so that it leads the list and lets the field stay
    // without a retention code.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putTiposAdmissao(TStrings& lista, const std::string& tipoPessoa)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Primeiro emprego"},
        {"2", "Reemprego"},
        {"3", "Transferência com ônus"},
        {"4", "Transferência sem ônus"},
        {"5", "Outros (incorporação, fusão/cisão)"},
    };
    // Only a statutory servant ("S") enters the public service in these ways.
    static constexpr TOpcao servidor[] = {
        {"6", "Recondução"},
        {"7", "Reversão"},
        {"8", "Requisição"},
        {"9", "Exercício provisório"},
        {"10", "Readaptação"},
        {"11", "Redistribuição"},
        {"12", "Exercício descentralizado"},
        {"13", "Remoção"},
    };

    // These five go in for every kind of person, so codes "1" to "5" keep their places whether or
    // not the next step adds more.
    adicionarOpcoes(lista, opcoes);
    // The match is exact: "s", an empty text or another type gets codes "1" to "5", while "S" gets
    // "1" to "13". A stored code from "6" to "13" thus has no entry in a list built for a person
    // of another type.
    if (tipoPessoa == "S")
        adicionarOpcoes(lista, servidor);
}

void putTiposAdmissao(TStrings& lista)
{
    // "F" has no branch of its own above; it is simply not "S", so this form yields the five
    // general kinds.
    putTiposAdmissao(lista, "F");
}

void putVinculosFuncionario(TStrings& lista)
{
    // The pairs come from the shared codigosVinculo instead of a local table. A bond added there
    // shows up here and, through this function, in putVinculos as well.
    for (const auto& [codigo, descricao] : codigosVinculo)
        adicionarOpcao(lista, {codigo, descricao}, TTextoOpcao::CodigoHifenDescricao);
}

void putVinculosDiretor(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"80", "Diretor sem vínculo empregatício para a qual recolha FGTS"}};

    // putVinculos gets its blank entry from this call, since putVinculosFuncionario adds none.
    // Removing it here would also take the blank out of the combined list.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoHifenDescricao);
}

// Both kinds of bond in one list ordered by text, as a sorted list without duplicates would hold them: the blank entry
// first and the director's "80" between "75" and "90".
void putVinculos(TStrings& lista)
{
    // Both fillers run on a scratch list, so the caller's list is not touched until the final
    // order is known and its existing entries take no part in the sorting.
    TStrings todos;
    putVinculosFuncionario(todos);
    putVinculosDiretor(todos);

    std::vector<int> ordem;
    for (int i = 0; i < todos.Count(); ++i)
    {
        // Finds the first position whose text does not come before that of entry i. With texts
        // starting "10", "75" and "90" already placed, an entry starting "80" stops at "90" and is
        // inserted in front of it. The lambda receives positions and must compare the texts behind
        // them; comparing the positions themselves would keep the order of arrival.
        const auto posicao = std::lower_bound(ordem.begin(), ordem.end(), i, [&](int a, int b) {
            return AnsiCompareText(todos.Strings(a), todos.Strings(b)) < 0;
        });
        // The end test must come first, because there is nothing to dereference at end(). Equality
        // is judged on the displayed text, not on the code: when two texts compare equal the
        // earlier entry stays and the later one is dropped with its code and name.
        if (posicao == ordem.end() || AnsiCompareText(todos.Strings(*posicao), todos.Strings(i)) != 0)
            ordem.insert(posicao, i);
    }
    // Entries are built anew from text, code and name instead of handing over the scratch list's
    // objects. The text is passed as already formatted, so the code is not put in front a second
    // time. The loop dereferences Objects(i) without a test and so relies on both fillers
    // attaching an object to each entry, the blank one included.
    for (int i : ordem)
        adicionarItem(lista, todos.Strings(i), todos.Objects(i)->getCodigo(), todos.Objects(i)->getNome());
}

// The first option, "never exposed", shows its description alone.
void putOcorrencias(TStrings& lista)
{
    // The code is two blanks, not an empty text, so a value trimmed before the lookup no longer
    // equals it.
    adicionarOpcao(lista, {"  ", OCORRENCIA_NUNCA_EXPOSTO});
    for (const auto& [codigo, descricao] : codigosOcorrencia)
        adicionarOpcao(lista, {codigo, descricao}, TTextoOpcao::CodigoDescricao);
}

void putCategoriasFuncionario(TStrings& lista)
{
    // These are the entries of putTodasCategorias without those whose text begins with
    // "Contribuinte individual": 05, 11, 13 to 18 and 22 to 25. The shared descriptions are
    // written out in both tables, so a new wording has to be entered twice.
    static constexpr TOpcao opcoes[] = {
        {"01", "Empregado"},
        {"02", "Trabalhador avulso"},
        {"03", "Trabalhador não vinculado ao RGPS, mas com direito ao FGTS"},
        {"04", "Empregado sob contrato de trabalho prazo determinado/intermitente (Lei n° 9.601/98)"},
        {"06", "Empregado doméstico"},
        {"07", "Aprendiz (Lei n° 10.097/00) / Contrato Verde e Amarelo MP 905/2019"},
        {"12", "Demais agentes públicos"},
        {"19", "Agente político"},
        {"20", "Servidor público ocupante, exclusivamente, de cargo em comissão/temporário"},
        {"21", "Servidor público titular de cargo efetivo, magistrado, membro do MP e do TCC"},
        {"26", "Dirigente sindical, magistrado Justiça Trabalho/Tribunal Eleitoral"},
    };

    adicionarOpcoesComCodigoNaDescricao(lista, opcoes);
}

void putTipoFolhaComplementar(TStrings& lista)
{
    // The time limit of "DS" exists only in its text. The function is not told the period being
    // processed, so it offers "DS" beside "DD" for any month, and a check against May 2018 is up
    // to the caller.
    static constexpr TOpcao opcoes[] = {
        {"NO", "Normal"},
        {"DS", "Dissídio coletivo (Para competências anteriores a Maio/2018)"},
        {"AA", "Acordo Coletivo de Trabalho"},
        {"BB", "Legislação federal, estadual, municipal ou distrital"},
        {"CC", "Convenção Coletiva de Trabalho"},
        {"DD", "Sentença Normativa - Dissídio"},
        {"EE", "Conversão de Licença Saúde em Acidente de Trabalho"},
        {"FF", "Outras verbas de natureza salarial ou não salarial devidas após o desligamento"},
        {"GG", "Antecipação de diferenças de acordo, convenção ou dissídios coletivos"},
        {"HH", "Declaração de base de cálculo de FGTS anterior ao início do FGTS Digital"},
        {"II", "Sentença judicial (exceto reclamatória trabalhista)"},
        {"PL", "Participação nos lucros"},
        {"RO", "Royalties"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTodasCategorias(TStrings& lista)
{
    // The numbering jumps from "07" to "11", and a code in between has no entry. An employee
    // category added here has to be added to putCategoriasFuncionario too if it is to be offered
    // there.
    static constexpr TOpcao opcoes[] = {
        {"01", "Empregado"},
        {"02", "Trabalhador avulso"},
        {"03", "Trabalhador não vinculado ao RGPS, mas com direito ao FGTS"},
        {"04", "Empregado sob contrato de trabalho prazo determinado/intermitente (Lei n° 9.601/98)"},
        {"05", "Contribuinte individual, diretor não empregado com FGTS (Lei n° 8.036/90)"},
        {"06", "Empregado doméstico"},
        {"07", "Aprendiz (Lei n° 10.097/00) / Contrato Verde e Amarelo MP 905/2019"},
        {"11", "Contribuinte individual, diretor/empresário sem FGTS"},
        {"12", "Demais agentes públicos"},
        {"13", "Contribuinte individual, autônomo ou equiparado com contribuição sobre remuneração"},
        {"14", "Contribuinte individual, autônomo ou equiparado com contribuição sobre salário-base"},
        {"15", "Contribuinte individual, transportador autonomo com contribuição sobre remuneração"},
        {"16", "Contribuinte individual, transportador autonomo com contribuição sobre salário-base"},
        {"17", "Contribuinte individual, cooperado prest. serviços a empresas contratantes da coop."},
        {"18", "Contribuinte individual, transportador cooperado"},
        {"19", "Agente político"},
        {"20", "Servidor público ocupante, exclusivamente, de cargo em comissão/temporário"},
        {"21", "Servidor público titular de cargo efetivo, magistrado, membro do MP e do TCC"},
        {"22", "Contribuinte individual, contratado por contribuinte individual/produtor rural PF"},
        {"23", "Contribuinte individual, transportador autônomo contratado por contrib. individual"},
        {"24", "Contribuinte individual, cooperado que presta serviços a entidade beneficente"},
        {"25", "Contribuinte individual, transportador coop. que presta serviço a entidade benef."},
        {"26", "Dirigente sindical, magistrado Justiça Trabalho/Tribunal Eleitoral"},
    };

    adicionarOpcoesComCodigoNaDescricao(lista, opcoes);
}

void putOpcaoSimples(TStrings& lista)
{
    // Three codes mean that the company has opted in: "2", "3" and "5". A test for "2" alone would
    // miss the other two, and "4" belongs with "1" on the side of those that have not. The revenue
    // limits are just part of the texts and are not checked.
    static constexpr TOpcao opcoes[] = {
        {"1", "Não optante"},
        {"2", "Optante"},
        {"3", "Optante com faturamento anual superior a R$ 1.200.000,00"},
        {"4", "Não optante, produtor rural, fat. anual sup. R$ 1.200.000,00"},
        {"5", "Optante pelo super simples"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putOpcoesFolhaPagamento(TStrings& lista)
{
    // These letters are the values that putCalculosEspecificos compares as tipoFolha. A payroll
    // type added here needs its letter in that function's table as well; otherwise it would be
    // offered none of the regular processes there.
    static constexpr TOpcao opcoes[] = {
        {"M", "Mensal"},
        {"A", "Mensal com adiantamento"},
        {"Q", "Quinzenal"},
        {"S", "Semanal"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putBaseInformativo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"V", "Vantagem"}, {"D", "Desconto"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoEvento(TStrings& lista)
{
    // "V" and "D" have the same meaning in putBaseInformativo, which lacks "B" and "I". Code that
    // handles both fields can share the first two letters but must expect the others here.
    static constexpr TOpcao opcoes[] = {
        {"V", "Vantagem"},
        {"D", "Desconto"},
        {"B", "Base de cálculo"},
        {"I", "Informativo"},
    };

    adicionarOpcoes(lista, opcoes);
}

// The first code is three blanks: "all origins".
void putOrigemIntegracaoFinanceira(TStrings& lista, bool incluirInformativos)
{
    static constexpr TOpcao opcoes[] = {
        {"   ", "Todas"},
        {"fol", "Folha"},
        {"fer", "Férias"},
        {"res", "Rescisão normal"},
        {"rec", "Rescisão complementar"},
        {"rnc", "Rescisão normal e complementar"},
        {"tce", "Término do contrato de estágio"},
        {"rpa", "Prestação de serviço"},
        {"cse", "Guia - Contrib. sindical empregado"},
        {"csp", "Guia - Contrib. sindical patronal"},
        {"drf", "Guia - DARF"},
        {"gdp", "Guia - DARF PIS"},
        {"gdr", "Guia - DARF sobre receita bruta"},
        {"gps", "Guia - GPS"},
        {"grf", "GRRF"},
    };

    // The government guides only inform the financial system; they generate no payment of their own.
    static constexpr std::string_view informativos[] = {"drf", "gdp", "gdr", "gps", "grf"};

    // The predicate returns true for an entry to keep. With incluirInformativos the search is
    // skipped and all fifteen entries go in; without it drf, gdp, gdr, gps and grf are dropped and
    // ten remain, the three-blank "all" among them. The codes cse and csp are also labelled "Guia"
    // but are not in informativos, so they stay in both cases. The choice rests on the code, not
    // on the label.
    adicionarOpcoesSe(lista, opcoes, TTextoOpcao::Descricao, [&](const TOpcao& opcao) {
        return incluirInformativos ||
               std::find(std::begin(informativos), std::end(informativos), opcao.codigo) == std::end(informativos);
    });
}

void putOrigemIntegracaoFinanceira(TStrings& lista)
{
    putOrigemIntegracaoFinanceira(lista, true);
}

void putOrigemIntegracaoContabil(TStrings& lista)
{
    // The origins differ from the financial ones: f13, a13 and c13 exist just here, while rec,
    // rnc, tce, rpa and the guides exist just there. A code saved for one integration may
    // therefore have no entry in the other's list.
    static constexpr TOpcao opcoes[] = {
        {"   ", "Todas"},
        {"fol", "Folha"},
        {"fer", "Férias"},
        {"res", "Rescisão"},
        {"f13", "13º Salário"},
        {"a13", "Adt. 13º Salário"},
        {"c13", "Compl. de 13° salário"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putRegimeFeriasPartidas(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Por competência"}, {"1", "Mês de pagamento"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoConta(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"", "Nenhuma"}, {"1", "Corrente"}, {"2", "Salário"}, {"3", "Poupança"}, {"4", "Eletrônica"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putSefipCodigoRecolhimento(TStrings& lista, bool tomador, bool emissaoGPS)
{
    static constexpr TOpcao opcoes[] = {
        {"115", "Recolhimento ao FGTS e informação à Previdência Social"},
        {"130", "Recolh. ao FGTS e info. à Prev. Social relativo ao trabalhador avulso portuário"},
        {"135", "Rec./Decl. ao FGTS e info. a Prev. Social relativo ao trab. avulso não portuário"},
        {"145", "Recolhimento ao FGTS de diferenças apuradas pela CAIXA"},
        {"150", "Recolh. ao FGTS e info. à Previdência Social de prestador serviços/mão-de-obra"},
        {"155", "Recolh. ao FGTS e info. à Previdência Social de obra de construção civil"},
        {"211", "Declaração para à Previdência Social de Cooperativa de Trabalho"},
        {"307", "Recolhimento de parcelamento do FGTS"},
        {"317", "Recolhimento de parcelamento do FGTS de empresa com tomador de serviço"},
        {"327", "Recolhimento de parcelamento do FGTS (resolução CCFGTS 466/04)"},
        {"337", "Recolhimento de parcelamento do FGTS com tomador (resolução CCFGTS 466/04)"},
        {"345", "Recolh. ao FGTS de diferenças apuradas pela CAIXA de parcelamento CCFGTS 466/04"},
        {"418", "Recolhimento recursal para o FGTS"},
        {"604", "Recolhimento ao FGTS de entidades com fins filantrópicos – Decreto-Lei n° 194, de 24/02/1967 "
                "(competências anteriores a 10/1989)"},
        {"608", "Recolh. ao FGTS e info. à Pre.Social relativo a dirigente sindical"},
        {"640", "Recolh. ao FGTS para empregado nao optante (comp. ant. a OUT/1988)"},
        {"650", "Recolh. ao FGTS e info. à Pre.Social relativo a dissídio coletivo, reclam. traba."},
        {"660", "Recolh. exclusivo ao FGTS referente a dissídio coletivo, reclam. trab."},
    };

    // The codes a return with a service taker may use, and the last code a GPS guide is issued for.
    static constexpr std::string_view comTomador[] = {"130", "135", "150", "155", "211", "317", "337", "608"};
    // The limit is compared as text, which agrees with numeric order because the codes all have
    // three digits. A four-digit code would break this: "1000" sorts before "211" and would pass
    // as a GPS code.
    static constexpr std::string_view ultimoGPS = "211";

    // The blank depends on tomador alone and is added ahead of the filtered table. It does not
    // pass through the filter, so it is there for a GPS guide with a service taker too.
    if (tomador)
        adicionarBranco(lista);
    // The two conditions add up. With neither flag all eighteen codes go in; tomador alone leaves
    // the eight in comTomador; emissaoGPS alone leaves the seven from 115 to 211; both together
    // leave 130, 135, 150, 155 and 211.
    adicionarOpcoesSe(lista, opcoes, TTextoOpcao::CodigoDescricao, [&](const TOpcao& opcao) {
        if (tomador && std::find(std::begin(comTomador), std::end(comTomador), opcao.codigo) == std::end(comTomador))
            return false;
        // Reached when the service-taker test has not rejected the code. Without emissaoGPS the
        // limit is ignored; with it 211 itself still passes and 307 is the first to be refused.
        return !emissaoGPS || opcao.codigo <= ultimoGPS;
    });
}

void putSefipCodigoRecolhimentoCheck(TStrings& lista)
{
    // The result is the blank entry followed by the eight service-taker codes, not the whole
    // table. A caller that goes through the entries has to allow for the blank at the top.
    putSefipCodigoRecolhimento(lista, true, false);
}

void putSefipCodigoPagamento(TStrings& lista)
{
    // Codes are unique within this list, not across lists: "1708" is a labour claim here and a
    // payment to a legal entity in putCodigosRetencaoDirf. Where a description is split over two
    // lines, the adjacent literals join into one text. The blank at the end of the first part is
    // then the only separator, and a comma between the parts would make them separate fields.
    static constexpr TOpcao opcoes[] = {
        {"1007", "Contribuinte Individual - Recolhimento Mensal"},
        {"1104", "Contribuinte Individual - Recolhimento Trimestral"},
        {"1120", "Contribuinte Individual - Recolh. Mensal - com deducao de 45%"},
        {"1147", "Contribuinte Individual - Recolh. Trimestral com deducao de 45%"},
        {"1201", "GRC Contribuinte Individual DEBCAD"},
        {"1406", "Segurado Facultativo Recolhimento Mensal"},
        {"1457", "Segurado Facultativo Recolhimento Trimestral"},
        {"1503", "Segurado Especial Recolhimento Mensal"},
        {"1554", "Segurado Especial Recolhimento Trimestral"},
        {"1600", "Empregado Domestico Recolhimento Mensal"},
        {"1651", "Empregado Domestico Recolhimento Trimestral"},
        {"1708", "Reclamatoria Trabalhista"},
        {"2003", "Empresas Optantes pelo Simples CNPJ"},
        {"2011", "Empresas Optantes pelo Simples – CNPJ – Recolhimento sobre Aquisição de Produto Rural de Produtor "
                 "Rural Pessoa Física"},
        {"2020",
         "Empresas Optantes pelo Simples – CNPJ – Recolhimento sobre Contratação de Transportador Rodoviário Autônomo"},
        {"2100", "Empresas em Geral CNPJ"},
        {"2119", "Empresas em Geral CNPJ Recolhimento para outras entidades"},
        {"2127", "Cooperativa de Trabalho - CNPJ -  Contribuicao Descontada do Cooperado - Lei 10.666/2003"},
        {"2208", "Empresas em Geral CEI"},
        {"2216", "Empresas em Geral CEI Recolhimento para outras entidades"},
        {"2305", "Entidades Filantropicas com Isencao ou Parcial CNPJ"},
        {"2321", "Entidades Filantropicas com Isencao ou Parcial CEI"},
        {"2402", "Orgao do poder publico CNPJ"},
        {"2429", "Orgao do poder publico CEI"},
        {"2437", "Orgao do poder pub. CNPJ- Recolh. sobre aquiz. de Prod. Rural do Produtor Rural"},
        {"2445", "Orgao do poder pub. CNPJ- Recolh. sobre contrat. de transp. Rod. Auton."},
        {"2500", "Recolhimento sobre a receita bruta de espetaculos e outros"},
        {"2607", "Recolhimento sobre a comercializacao de produto rural CNPJ"},
        {"2615", "Recol. de comercializacao de produto rural CNPJ outra entidades"},
        {"2631", "Contribuicao retida sobre a NF/Fatura da empresa CNPJ"},
        {"2640", "Contri. retida sobre a NF/Fatura da empresa CNPJ, orgao publico"},
        {"2658", "Contribuicao retida sobre a NF/Fatura da empresa CEI"},
        {"2682", "Contri. retida sobre a NF/Fatura da empresa CEI, orgao publico"},
        {"2704", "Recolhimento sobre a comercializacao de produto rural CEI"},
        {"2712", "Recol. sobre a comerc. de produto rural CEI outras entidades"},
        {"2801", "Reclamatoria trabalhista CEI"},
        {"2810", "Reclamatoria trabalhista CEI, Outras entidades"},
        {"2852",
         "Acordo Perante Comissão de Conciliação Prévia, Dissídio ou Acordo Coletivo e Convenção Coletiva - CEI"},
        {"2879", "Acordo Perante Comissão de Conciliação Prévia, Dissídio ou Acordo Coletivo e Convenção Coletiva  – "
                 "CEI - Pagamento exclusivo para Outras Entidades  (SESC, SESI, SENAI, etc)."},
        {"2909", "Reclamatoria trabalhista CNPJ"},
        {"2917", "Reclamatoria trabalhista CNPJ, Outras entidades"},
        {"2950",
         "Acordo Perante Comissão de Conciliação Prévia, Dissídio ou Acordo Coletivo e Convenção Coletiva - CNPJ"},
        {"2976", "Acordo Perante Comissão de Conciliação Prévia, Dissídio ou Acordo Coletivo e Convenção Coletiva – "
                 "CNPJ - Pagamento exclusivo para Outras Entidades  (SESC, SESI, SENAI,  etc.)"},
        {"3000", "ACAL CNPJ"},
        {"3107", "ACAL CEI"},
        {"3204", "GRC contribuicao de empresa normal DEBCAD"},
        {"4006", "Pagamento de debito DEBCAD"},
        {"4103", "Pagamento de debito CNPJ"},
        {"4200", "Pagamento de debito Administrativo"},
        {"4308", "Pagamento de parcelamento Administrativo"},
        {"4316", "Pagamento de parcelamento de Clube de Futebol"},
        {"6009", "Pagamento de divida ativa debito"},
        {"6106", "Pagamento de divida ativa parcelamento"},
        {"6203", "Recebimento de credito ou divida ativa"},
        {"6300", "Pagamento de divida ativa"},
        {"6408", "Conversao em receita deposito judicial, Lei n.9703/98 CNPJ"},
        {"6432", "Conversao em receita deposito judicial, Lei n.9703/98 CEI"},
        {"6440", "Conversao em receita deposito judicial, Lei n.9703/98 DEBCAD"},
        {"6459", "Conversao em receita deposito judicial, Lei n.9703/98 NB"},
        {"6467", "Conversao em receita deposito judicial, Lei n.9703/98"},
        {"8001", "Financiamento Imobliaria"},
        {"8109", "Alugueis referencia"},
        {"8133", "Condominio a titulo de reembolso"},
        {"8141", "Parcelamento de financiamento imobiliaria"},
        {"8150", "Parcelamento de alugueis"},
        {"8168", "Taxa de ocupacao"},
        {"8176", "Imposto e taxas"},
        {"8206", "Alienacao de Bens imoveis"},
        {"8257", "Alienacao de Bens moveis"},
        {"9008", "Devolucao de Beneficio NB"},
    };

    // The code is shown with the text because some descriptions agree almost to the end: 2852 and
    // 2879 share a long beginning, and the limit to other entities comes last. Where a narrow
    // control cuts the text, the code still tells them apart.
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putSefipOpcaoCentralizacao(TStrings& lista)
{
    // The last two texts are easily confused: "1" marks the establishment that centralises, "2"
    // one that is centralised.
    static constexpr TOpcao opcoes[] = {{"0", "Não centralizada"}, {"1", "Centralizadora"}, {"2", "Centralizada"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putTipoCertidaoCivil(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Nascimento"},
        {"1", "Casamento"},
        {"2", "Administrativa de nascimento indígena"},
        {"3", "Óbito"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putTipoChaveSagres(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "ID do colaborador"},
        {"1", "Código do colaborador"},
        {"2", "Hieraquia + Tipo vinculo + Código"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putStatusPlanejamento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"A", "Ativo"}, {"C", "Cancelado"}};

    adicionarOpcoes(lista, opcoes);
}

void putAtoPessoal(TStrings& lista)
{
    // Codes are two-character text with a leading zero, and 14, 15, 36, 37 and 58 to 98 have no
    // entry. "05" remains so that records holding it still find a description, although its text
    // sends new ones to 53 or 54. Codes 40 to 43 combine two answers, service time and
    // contribution time: 40 counts both, 41 just service, 42 just contribution and 43 neither.
    static constexpr TOpcao opcoes[] = {
        {"01", "Admissão p/cargo efetivo / vitalício / militar"},
        {"02", "Admissão p/ cargo comissionado"},
        {"03", "Admissão p/ emprego público"},
        {"04", "Reintegração"},
        {"05", "Aposentadoria (mantido p/ compatibilidade - utilizar 53 ou 54)"},
        {"06", "Transferência para a reserva"},
        {"07", "Reforma"},
        {"08", "Exoneração / Demissão de cargo efetivo"},
        {"09", "Exoneração / Demissão de cargo comissionado"},
        {"10", "Exoneração / Demissão de emprego público"},
        {"11", "Falecimento"},
        {"12", "Contratação por excepcional interesse público"},
        {"13", "Dispensa de função gratificada"},
        {"16", "À disposição com ônus"},
        {"17", "À disposição sem ônus"},
        {"18", "Disponibilidade"},
        {"19", "Reversão"},
        {"20", "Diplomação p/ cargo"},
        {"21", "Outro benefício previdenciário (Auxílio saúde, Sal. maternidade, etc)"},
        {"22", "Alteração da unidade orçamentária de trabalho"},
        {"23", "Retorno de afastamento (contando ou não tempo de serviço)"},
        {"24", "Retorno de servidor que se encontrava à disposição (com ou sem ônus)"},
        {"25", "Retorno de servidor que se encontrava em gozo de Benefício Previdenciário"},
        {"26", "Rescisão de contratação por excepcional interesse público"},
        {"27", "Término de contratação por excepcional interesse público"},
        {"28", "Reestruturação de cargos"},
        {"29", "Alteração de regime previdenciário"},
        {"30", "Alteração de regime de trabalho"},
        {"31", "Readaptação"},
        {"32", "Aproveitamento"},
        {"33", "Recondução"},
        {"34", "Reenquadramento"},
        {"35", "Designação para exercício de função gratificada"},
        {"38", "Pensão por morte"},
        {"39", "Pensão especial"},
        {"40", "Afastamento contando o tempo de serviço, contando tempo de contribuição"},
        {"41", "Afastamento contando o tempo de serviço, sem contar tempo de contribuição"},
        {"42", "Afastamento sem contar o tempo de serviço, contando tempo de contribuição"},
        {"43", "Afastamento sem contar o tempo de serviço, sem contar o tempo de contribuição"},
        {"44", "Saída de cargo eletivo"},
        {"45", "Entrada de servidor cedido por outro órgão"},
        {"46", "Saída do servidor cedido por outro órgão"},
        {"47", "Promoção"},
        {"48", "Extinção de Pensão por Morte"},
        {"49", "Extinção de Pensão Especial"},
        {"50", "Admissão para função pública relevante"},
        {"51", "Exoneração / Demissão de função pública relevante"},
        {"52", "Saída da Reserva"},
        {"53", "Saída por aposentadoria"},
        {"54", "Entrada por aposentadoria"},
        {"55", "Desaposentação - Reversão"},
        {"56", "Desaposentação - Cancelamento"},
        {"57", "Desaposentação - Cassação"},
        {"99", "Outros"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void PutTipoDependenciaPensionista(TStrings& lista)
{
    // Leading zeros are significant: "3" is a minor child and "03" a child up to 21, "5" a parent
    // and "05" a former partner, "8" a minor sibling and "08" an unmarried adult daughter.
    // Converting the code to a number, trimming zeros or padding to two digits would merge
    // different kinds of dependant. The order follows kinship, not the code.
    static constexpr TOpcao opcoes[] = {
        {"1", "Cônjuge"},
        {"2", "Companheiro(a)"},
        {"3", "Filho(a) menor não emancipado(a)"},
        {"03", "Filho(a) até 21 anos"},
        {"4", "Filho(a) inválido(a)"},
        {"05", "Ex-companheiro(a)"},
        {"08", "Filha maior solteira"},
        {"5", "Pai/Mãe com dependência econômica"},
        {"6", "Enteado(a) menor não emancipado(a) com dependência econônica"},
        {"7", "Enteado(a) inválido(a) com dependência econômica"},
        {"8", "Irmão(ã) menor não emancipado(a) com dependência econômica"},
        {"9", "Irmão(ã) inválido(a) com dependência econômica"},
        {"10", "Menor sob guarda ou tutelado"},
        {"11", "Neto"},
        {"12", "Ex-cônjuge que receba pensão de alimentos"},
        {"13", "Avós"},
        {"14", "Bisavós"},
        {"15", "Bisneto(a)"},
        {"16", "Curatelado(a)"},
        {"17", "Designado(a)"},
        {"99", "Agregados/Outros"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putInscricaoCPFCNPJ(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "CPF"}, {"1", "CNPJ"}};

    adicionarOpcoes(lista, opcoes);
}

void putIndicadoresPrevidenciarios(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Não houve contribuição no vínculo"},
        {"2", "Contribuição inferior ao limite máximo"},
        {"3", "Contribuição sobre o limite máximo"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putRescisoes_Avisos_Status(TStrings& lista)
{
    // The table equals the one in putStatusPlanejamento but is kept apart, so a status added for
    // notices does not reach the planning list.
    static constexpr TOpcao opcoes[] = {{"A", "Ativo"}, {"C", "Cancelado"}};

    adicionarOpcoes(lista, opcoes);
}

void putRescisoes_Avisos_Iniciativas(TStrings& lista)
{
    // The employee is "C", not the initial of the text shown, and the same letter means cancelled
    // in putRescisoes_Avisos_Status. The two fields must not share a lookup.
    static constexpr TOpcao opcoes[] = {{"E", "Do empregador"}, {"C", "Do empregado"}};

    adicionarOpcoes(lista, opcoes);
}

void putRescisoes_Avisos_Motivos_Cancelamento(TStrings& lista)
{
    // The reasons are offered whatever the notice's status, which this function is not told.
    // Whether a reason is required or allowed has to be settled by the caller.
    static constexpr TOpcao opcoes[] = {
        {"1", "Reconsideração prevista no artigo 489 da CLT"},
        {"2", "Determinação Judicial"},
        {"3", "Cumprimento de norma legal"},
        {"4", "Outros"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putRescisoes_Avisos_Tipos(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"T", "Aviso prévio trabalhado"},
        {"I", "Aviso prévio indenizado"},
        {"D", "Dispensa do cumprimento"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putRescisoes_Avisos_Reducoes(TStrings& lista)
{
    // The list does not depend on the type or the initiative of the notice, so the caller decides
    // when a reduction applies.
    static constexpr TOpcao opcoes[] = {
        {"1", "Redução de dias corridos"},
        {"2", "Redução de horas"},
        {"3", "Redução de um dia por semana"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putProcessosFolha(TStrings& lista)
{
    // Both texts match those of putCalculosEspecificos, whereas putCalculosFixos words the same
    // two codes differently.
    static constexpr TOpcao opcoes[] = {{"fol", "Folha mensal"}, {"cfo", "Folha complementar"}};

    adicionarOpcoes(lista, opcoes);
}

void putFormasLancamento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"B", "Bruto"}, {"L", "Líquido"}};

    adicionarOpcoes(lista, opcoes);
}

void putHipoteseTrabTremp(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Necessidade de substituição transitória de pessoal permanente"},
        {"2", "Demanda complementar de serviços"},
    };

    // No blank is added, so the list itself gives no way to leave the choice open, unlike that of
    // putTipoIncContratoTemp.
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void putTipoIncContratoTemp(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Locais sem filiais"},
        {"2", "Estudo de mercado"},
        {"3", "Contratação superior a 3 meses"},
    };

    // The blank has to precede the table to lead the list; it allows a contract to which none of
    // the three clauses applies.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}
