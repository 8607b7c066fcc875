#include "ServicosTeste.h"

#include "uEstruturaAbstract.h"
#include "uGeradorSchema.h"

namespace
{
struct Coluna
{
    const char* nome;
    TTipo tipo;
    int tamanho = 0;
    TNulo nulo = tcNull;
    const char* padrao = "";
};

TTabela* tabela(TDatabase& db, const std::string& nome, std::initializer_list<Coluna> colunas,
                std::vector<std::string> chave = {})
{
    auto t = std::make_unique<TTabela>(nome, "Tabela " + nome);
    t->enableLog(false);
    for (const Coluna& c : colunas)
        t->addCampo(std::make_unique<TCampo>(c.nome, c.nome, c.tipo, c.tamanho, c.nulo, c.padrao));
    if (!chave.empty())
        t->setPrimaryKey(chave);
    return db.addTabela(std::move(t));
}

std::unique_ptr<TEstruturaAbstract> catalogoServicos()
{
    auto estrutura = std::make_unique<TEstruturaAbstract>();
    TDatabase& db = *estrutura->fEstrutura;
    db.addModulo("RH");
    const std::initializer_list<Coluna> configuracoes = {
        {"mascaraDepartamento", tcVarchar, 25, tcNotNull, "999.999.999.9999"},
        {"regimeEmpresa", tcChar, 1, tcNotNull, "E"},
        {"SchemaProducao", tcVarchar, 30},
        {"esocial_ambiente", tcChar, 1},
        {"SMTP_servidor", tcVarchar, 100},
        {"SMTP_porta", tcInt},
        {"SMTP_requerAutenticacao", tcChar, 1},
        {"SMTP_requerAutSSL", tcChar, 1},
        {"SMTP_usuario", tcVarchar, 100},
        {"SMTP_senha", tcVarchar, 100},
        {"Proxy_utiliza", tcChar, 1},
        {"Proxy_servidor", tcVarchar, 100},
        {"Proxy_porta", tcInt},
        {"email_remetente", tcVarchar, 100},
        {"qtdEmailsLote", tcInt},
        {"tempoEmailsLote", tcInt},
    };
    tabela(db, "configuracoes", configuracoes);
    TTabela* hist = tabela(db, "hist_configuracoes", configuracoes);
    hist->addCampo(std::make_unique<TCampo>("mes", "mes", tcInt, tcNotNull));
    hist->addCampo(std::make_unique<TCampo>("ano", "ano", tcInt, tcNotNull));
    tabela(db, "portal_configuracao",
           {{"id", tcAutoInt},
            {"senha_tamanhoMin", tcInt},
            {"senha_qtdMinNumero", tcInt},
            {"senha_qtdMinCaracEsp", tcInt}});
    tabela(db, "competencias", {{"id", tcAutoInt}, {"ano", tcInt, 0, tcNotNull}, {"mes", tcInt, 0, tcNotNull}});
    tabela(db, "fp_processos",
           {{"id", tcAutoInt}, {"idCompetencia", tcInt}, {"fechado", tcChar, 1}, {"idGrupoPagamento", tcInt}});
    tabela(db, "pt_periodos", {{"id", tcAutoInt}, {"idCompetencia", tcInt}, {"fechado", tcChar, 1}});
    tabela(db, "hist_cargos",
           {{"id", tcInt}, {"hist_processo", tcVarchar, 3}, {"hist_ano", tcInt}, {"hist_mes", tcInt}});
    tabela(db, "tabela_feriados",
           {{"ID", tcAutoInt},
            {"nome", tcVarchar, 50, tcNotNull},
            {"dia", tcInt, 0, tcNotNull},
            {"mes", tcInt, 0, tcNotNull},
            {"ano", tcInt},
            {"codMunicipio", tcVarchar, 6},
            {"uf", tcChar, 2},
            {"idSindicato", tcInt}});
    tabela(db, "hierarquias", {{"codigo", tcVarchar, 10, tcNotNull}, {"codNaturezaJuridica", tcVarchar, 4}},
           {"codigo"});
    tabela(db, "log_ocorrencias",
           {{"ID", tcAutoInt},
            {"usuario", tcVarchar, 70},
            {"dataHora", tcTimeStamp, 0, tcNotNull, "NOW"},
            {"operacao", tcVarchar, 50},
            {"sistema", tcVarchar, 70},
            {"tabela", tcVarchar, 64},
            {"chave", tcVarchar, 255},
            {"formulario", tcVarchar, 100},
            {"versao", tcVarchar, 70},
            {"maquina", tcVarchar, 70},
            {"ip", tcVarchar, 70}});
    tabela(db, "log_detalhes",
           {{"ID", tcAutoInt},
            {"idLog", tcInt, 0, tcNotNull},
            {"campo", tcVarchar, 64},
            {"valorAntigo", tcVarchar, 255},
            {"valorNovo", tcVarchar, 255}});
    tabela(db, "controle_processamento",
           {{"rotina", tcVarchar, 100, tcNotNull},
            {"nomeComputador", tcVarchar, 150},
            {"processo", tcInt},
            {"usuario", tcVarchar, 70},
            {"dataHoraProcesso", tcTimeStamp}},
           {"rotina"});
    tabela(db, "camposObrigatorios", {{"id", tcAutoInt}, {"rotina", tcVarchar, 50}, {"campo", tcVarchar, 50}});
    tabela(db, "tipo_logradouro",
           {{"codigo", tcVarchar, 5, tcNotNull}, {"sigla", tcVarchar, 10}, {"descricao", tcVarchar, 60}}, {"codigo"});
    tabela(db, "pessoas",
           {{"id", tcAutoInt},
            {"nome", tcVarchar, 100, tcNotNull},
            {"apelido", tcVarchar, 30},
            {"observacao", tcVarchar, 400},
            {"foto", tcBlob}});
    tabela(db, "acessos", {{"id", tcAutoInt}, {"login", tcVarchar, 30}, {"portal_senha", tcVarchar, 35}});
    tabela(db, "fp_lancamentos",
           {{"id", tcAutoInt}, {"matricula", tcVarchar, 10}, {"Evento", tcInt}, {"valor", tcDecimal, 12}});
    tabela(db, "avaliacoes_desempenho", {{"id", tcAutoInt}, {"nome", tcVarchar, 60}});
    tabela(db, "aval_categorias", {{"id", tcAutoInt}, {"idAvaliacao", tcInt}});
    tabela(db, "aval_perguntas", {{"id", tcAutoInt}, {"idCategoria", tcInt}, {"idMeta", tcInt}});
    tabela(db, "aval_respostas", {{"id", tcAutoInt}, {"idPergunta", tcInt}, {"valor", tcInt}});
    return estrutura;
}
} // namespace

void ServicosDb::SetUp()
{
    PoolTeste::SetUp();
    if (HasFatalFailure())
        return;
    dbStruct = catalogoServicos();
    c = conectar();
    // The database packages are schemas of the whole database, which parallel tests would race to create; these
    // services call none.
    for (const TComandoSchema& comando : gerarComandosSchema(*dbStruct->fEstrutura, TEstadoSchema{}))
        if (comando.descricao.rfind("pacote ", 0) != 0)
            c->Execute(comando.sql);
    contexto.criarFolha = [] { return std::make_unique<TCompetenciaFolha>(false); };
    contexto.criarPonto = [] { return std::make_unique<TCompetenciaPonto>(false); };
    contexto.relogio = [this] { return hoje; };
}

void ServicosDb::TearDown()
{
    contexto.encerrarCompetencias();
    c.reset();
    PoolTeste::TearDown();
}

std::string ServicosDb::valor(const std::string& consulta)
{
    const TPgResult r = c->executar(consulta);
    return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "";
}
