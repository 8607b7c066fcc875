#include "uDemoDirf.h"

#include "uDemo.h"
#include "uDemoGravador.h"

#include <string_view>

namespace
{

// The DIRF groups of the payroll module over the demo's events: taxable income, income tax, social security and
// dependants' deductions, each of the months and of the 13th salary, and profit sharing.
constexpr std::pair<const char*, const char*> GRUPOS_DIRF[] = {
    {"01", "0001;0002;0050;0060;0080;0085;HE50;COMI"},
    {"02", "0131"},
    {"05", "0910"},
    {"06", "0911"},
    {"07", "0900"},
    {"08", "0901"},
    {"09", "DSNO"},
    {"10", "DS13"},
    {"PL", "PLR"},
    {"IP", "IRPL"},
};

struct TEventoDirfDemo
{
    const char* codigo;
    const char* nome;
    const char* tipo;
};
constexpr TEventoDirfDemo EVENTOS_DIRF[] = {
    {"PLR", "Participação nos lucros (PLR)", "V"},
    {"IRPL", "IRRF sobre PLR", "D"},
    {"0060", "Serviços prestados", "V"},
};

const TPessoaDemo* pessoaDoPapel(const std::vector<TPessoaDemo>& pessoas, std::string_view papel, size_t& indice)
{
    for (indice = 0; indice < pessoas.size(); ++indice)
        if (pessoas[indice].papel == papel)
            return &pessoas[indice];
    return nullptr;
}

} // namespace

int gravarDirfDemo(TADOConnection& conexao, TGravador& g, const std::vector<TPessoaDemo>& pessoas,
                   const std::vector<int>& ids, TDateTime hoje)
{
    const int ano = YearOf(hoje) - 1;
    for (const TEventoDirfDemo& e : EVENTOS_DIRF)
    {
        const char* codigo = e.codigo;
        if (conexao.executar("select 1 from fp_eventos where codigo = $1", 1, &codigo).linhas() == 0)
            g.inserir(
                "fp_eventos",
                {{"codigo", e.codigo}, {"nome", e.nome}, {"tipo", e.tipo}, {"basePrevSocial", "N"}, {"baseIRRF", "N"}});
    }
    // A person whose events carry no eSocial income-tax code is left out of the statement.
    conexao.executar("update fp_eventos set codESocialIRRF = '11' where codESocialIRRF is null");
    for (const auto& [grupo, eventos] : GRUPOS_DIRF)
        g.inserir(
            "variaveis",
            {{"aplicativo", "KV9"}, {"modulo", "FOLHA"}, {"rotina", "DIRF"}, {"variavel", grupo}, {"valor", eventos}});
    size_t indice = 0;
    if (const TPessoaDemo* rh = pessoaDoPapel(pessoas, "Colaborador (Recursos Humanos)", indice))
        g.inserir("variaveis", {{"aplicativo", "RH"},
                                {"modulo", "FOLHA"},
                                {"rotina", "FORMDIRF"},
                                {"variavel", "RESPNOME"},
                                {"valor", rh->nome}});
    g.inserir("portal_dirf", {{"ano", std::to_string(ano)}, {"disponivel", "1"}});
    conexao.executar("update portal_configuracao set comprovanteCentralizada = '0', idModeloCompRendimentos = "
                     "(select min(id) from relatorios where sistema = '1' and nomeArquivo = "
                     "'RptComprovanteRendimentos'), idModeloRelacaoSalarios = (select min(id) from relatorios "
                     "where sistema = '1' and nomeArquivo = 'RptRelacaoSalarios')");

    const TPessoaDemo* p = pessoaDoPapel(pessoas, "Colaborador (equipe Produção)", indice);
    if (!p)
        return 0;
    const int id = ids[indice];
    const std::string anoTexto = std::to_string(ano);
    const char* parametros[] = {anoTexto.c_str()};
    const TPgResult processos =
        conexao.executar("select pr.id from fp_processos pr join competencias c on c.id = pr.idCompetencia where "
                         "c.ano = $1::integer and pr.processo = 'fol' order by c.mes, pr.id limit 1",
                         1, parametros);
    const int primeiraFolha = processos.linhas() ? static_cast<int>(StrToInt(processos.valor(0, 0))) : 0;
    // The dependant whose deduction the payroll makes.
    g.inserir("pessoas_dependentes", {{"IDPessoa", id},
                                      {"nome", "Lucas " + p->nome.substr(p->nome.rfind(' ') + 1)},
                                      {"sexo", "M"},
                                      {"grauParentesco", "1"},
                                      {"dataNascimento", EncodeDate(ano - 6, 4, 12)},
                                      {"impostoRenda", 1}});
    if (!primeiraFolha)
        return 0;
    g.inserir("fp_calculado", {{"idProcesso", primeiraFolha},
                               {"idPessoa", id},
                               {"Evento", "PLR"},
                               {"Referencia", Currency()},
                               {"Valor", Currency::fromDecimalText("1850.00")}});
    // A self-employed registration of hers under the same CPF, for services paid during that year and closed at its
    // end: the same login and password, so the login still finds her active registration first.
    const std::string idTexto = std::to_string(id), inicio = anoTexto + "-01-02", fim = anoTexto + "-12-31";
    const char* origem[] = {idTexto.c_str(), inicio.c_str(), fim.c_str()};
    const int segundo = static_cast<int>(StrToInt(
        conexao
            .executar("insert into pessoas (codigo, nome, apelido, sexo, estadoCivil, cpf, tipoPessoa, inativo, "
                      "dataNascimento, email, codHierarquia, idEstabelecimento, tipoSalario, remuneracao, codRetencao, "
                      "dataAdmissao, dataRescisao, portal_senha, portal_dataAltSenha, portal_exibirListaAniversario) "
                      "select 'A' || right(codigo, 5), nome, apelido, sexo, estadoCivil, cpf, 'A', '1', "
                      "dataNascimento, email, "
                      "codHierarquia, idEstabelecimento, tipoSalario, 2500, '0588', $2::date, $3::date, portal_senha, "
                      "portal_dataAltSenha, '0' from pessoas where id = $1::integer returning id",
                      3, origem)
            .valor(0, 0)));
    g.inserir("fp_calculado", {{"idProcesso", primeiraFolha},
                               {"idPessoa", segundo},
                               {"Evento", "0060"},
                               {"Referencia", Currency()},
                               {"Valor", Currency::fromDecimalText("2500.00")}});
    return 1;
}
