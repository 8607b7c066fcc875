#include "IntegracaoEPI.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "LarguraTexto.h"
#include "Texto.h"
#include "Util.h"
#include "uApiCommons.h"
#include "uApiCommonsDataSet.h"
#include "uEstruturaAbstract.h"
#include "uSafeConnection.h"
#include "wDebugPortal.h"

#include <cctype>
#include <sstream>

namespace
{
constexpr const char* SEPARADOR = "----------";
constexpr const char* PCK_REQUISICAO = "PCK_MRV_REQUISICAO";
constexpr const char* PCK_ATRIBUTO = "PCK_MRV_ATRIBUTO";
constexpr const char* PCK_BASE = "PCK_MRV_BASE_INTEGRA";

bool nomeSimples(const std::string& nome)
{
    if (nome.empty() || !(std::isalpha(static_cast<unsigned char>(nome[0])) || nome[0] == '_'))
        return false;
    for (char c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Whether the name is a column of pessoas, by the catalogue (or, without one, by the database).
bool colunaDePessoas(const std::string& coluna)
{
    if (!nomeSimples(coluna))
        return false;
    if (dbStruct && dbStruct->fEstrutura)
    {
        const TTabela* t = dbStruct->fEstrutura->getTabela("pessoas");
        return t && t->getCampo(LowerCase(coluna));
    }
    TExADOQuery q;
    q.setSQL("select 1 from information_schema.columns where table_schema = current_schema() "
             "and table_name = 'pessoas' and column_name = :c");
    q.ParamByName("c").setValue(Variant(LowerCase(coluna)));
    q.Open();
    return !q.IsEmpty();
}

void registrar(const std::string& texto)
{
    getDebug().log(dpConexao, "Integração EPI Morvanta: " + texto);
}
} // namespace

std::string TIntegracaoEPIMorvanta::nomeChamada(const std::string& prefixo, const std::string& pacote,
                                                const std::string& rotina)
{
    std::string p = Trim(prefixo);
    if (!p.empty() && p.back() == '.')
        p.pop_back();
    if ((!p.empty() && !nomeSimples(p)) || !nomeSimples(pacote) || !nomeSimples(rotina))
        return "";
    return LowerCase(p.empty() ? pacote : p + "_" + pacote) + "." + LowerCase(rotina);
}

int TIntegracaoEPIMorvanta::compararVersoes(const std::string& a, const std::string& b)
{
    auto partes = [](const std::string& v) {
        std::vector<int64_t> r;
        std::stringstream s(Trim(v));
        std::string parte;
        while (std::getline(s, parte, '.'))
            r.push_back(StrToIntDef(Trim(parte), -1));
        return r;
    };
    std::vector<int64_t> x = partes(a), y = partes(b);
    const size_t n = std::max(x.size(), y.size());
    x.resize(n, 0);
    y.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return 0;
}

TIntegracaoEPIMorvanta::TIntegracaoEPIMorvanta(int idPessoa, const std::string& codRequisicao)
{
    {
        TExADOQuery q;
        q.setSQL("select instanciaIntegracaoContabil from fp_parametros_gerais");
        q.Open();
        const std::string instancia = q.IsEmpty() ? "" : Trim(q.FieldByName("instanciaIntegracaoContabil").AsString());
        fNomeInstanciaOracle = instancia.empty() ? "" : instancia + ".";
        fPrefixoValido = instancia.empty() || nomeSimples(instancia);
    }
    fDataRequisicao = fDataDevolucao = Date();
    GetinfoPessoa(idPessoa);
    fCodigoRequisicao = codRequisicao;
    fNewConnection = TSafeConnectionMorvanta::GetInstance(this);
}

TIntegracaoEPIMorvanta::~TIntegracaoEPIMorvanta()
{
    if (fTransacaoPropria && fConexao)
    {
        try
        {
            auto uso = reservar();
            fConexao->RollbackTrans();
        }
        catch (const std::exception& e)
        {
            registrar(std::string("falha ao desfazer a transação: ") + e.what());
        }
    }
    TSafeConnectionMorvanta::ReleaseInstance(this);
}

TConexaoLease TIntegracaoEPIMorvanta::reservar()
{
    return fNewConnection->usar();
}

void TIntegracaoEPIMorvanta::GetinfoPessoa(int idPessoa)
{
    TExADOQuery q;
    q.setSQL("select p.nome, coalesce(e.ctb_codFilial, h.ctb_codFilial) ctb_codFilial, "
             "coalesce(e.ctb_codEmpresa, h.ctb_codEmpresa) ctb_codEmpresa from pessoas p "
             "left join hierarquias h on h.codigo = p.codHierarquia "
             "left join estabelecimentos e on e.id = p.idEstabelecimento where p.id = :id");
    q.ParamByName("id").setValue(Variant(idPessoa));
    q.Open();
    fIDPessoa = std::to_string(idPessoa);
    if (q.IsEmpty())
        return;
    fNomePessoa = q.FieldByName("nome").AsString();
    fCodigoEmpresa = q.FieldByName("ctb_codEmpresa").AsString();
    fCodigoFilial = q.FieldByName("ctb_codFilial").AsString();
}

std::string TIntegracaoEPIMorvanta::valorCampoPessoa(const std::string& coluna) const
{
    if (Trim(coluna).empty())
        return "";
    if (!colunaDePessoas(Trim(coluna)))
    {
        registrar("a coluna \"" + coluna + "\" dos parâmetros não é uma coluna de pessoas");
        return "";
    }
    TExADOQuery q;
    q.setSQL("select " + LowerCase(Trim(coluna)) + " as valor from pessoas where id = :id");
    q.ParamByName("id").setValue(Variant(static_cast<int>(StrToIntDef(fIDPessoa, 0))));
    q.Open();
    return q.IsEmpty() ? "" : q.FieldByName("valor").AsString();
}

void TIntegracaoEPIMorvanta::SetCampoAtributo1(const std::string& v)
{
    fCampoAtributo1 = v;
    fConteudoAtributo1 = valorCampoPessoa(v);
}

void TIntegracaoEPIMorvanta::SetCampoAtributo2(const std::string& v)
{
    fCampoAtributo2 = v;
    fConteudoAtributo2 = valorCampoPessoa(v);
}

std::string TIntegracaoEPIMorvanta::textoErros() const
{
    std::string r;
    for (const auto& l : fErros)
        r += l + "\n";
    return r;
}

std::string TIntegracaoEPIMorvanta::nomeCompleto(const std::string& pacote, const std::string& rotina) const
{
    return fNomeInstanciaOracle + pacote + "." + rotina;
}

bool TIntegracaoEPIMorvanta::ConfigurarConexaoBancoDadosMorvanta()
{
    if (!fConexao && fNewConnection->ValidConnection())
    {
        fConexao = fNewConnection;
        fEsquemaObjetos = fNomeInstanciaOracle;
        if (fEsquemaObjetos.empty() && !fNewConnection->IsKV9Connection())
        {
            const std::string login = LowerCase(fNewConnection->parametros().usuario);
            if (nomeSimples(login))
                fEsquemaObjetos = login + ".";
            else
                fPrefixoValido = false;
        }
    }
    if (!fConexao)
    {
        if (!fNewConnection->getMensagemErro().empty())
            registrar(fNewConnection->getMensagemErro());
        return false;
    }
    // A failed check is the operation's failure: its one reason, in the error list with the link's own code (-1)
    // and as its description, so that whoever shows or stores the failure has it whole.
    auto relatar = [this](const std::string& texto) {
        registrar(texto);
        fErros.push_back(texto);
        fCodigoErro = -1;
        fDescricaoErro = texto;
        return false;
    };
    try
    {
        // A connection the server dropped while the link was idle opens again before the check.
        fConexao->checarInatividade();
    }
    catch (const std::exception& e)
    {
        registrar(e.what());
    }
    if (!fConexao->Connected())
        return relatar("Conexão inválida para acesso ao Morvanta Daltrevo.\rA conexão com o banco de dados do "
                       "Morvanta não está aberta.");
    const std::string semVersao = "Não foi possível se conectar a base de dados do Morvanta Daltrevo para "
                                  "verificação da versão.\rFavor configurar uma outra conexão nos parâmetros gerais.";
    if (!fPrefixoValido)
        return relatar(semVersao);
    std::string maior;
    try
    {
        auto uso = reservar();
        // The query retries on a new session when the link was lost since the last exchange.
        TADOQuery q(fConexao);
        q.setSQL("SELECT COD_VERSAO FROM " + fEsquemaObjetos + "MRV_VERSAO_MORVANTA ORDER BY COD_VERSAO DESC");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
        {
            const std::string v = Trim(q.Fields(0).AsString());
            if (!v.empty() && (maior.empty() || compararVersoes(v, maior) > 0))
                maior = v;
        }
    }
    catch (const std::exception& e)
    {
        registrar(e.what());
        return relatar(semVersao);
    }
    if (!maior.empty() && compararVersoes(maior, "5.19.00") < 0)
        return relatar("Versão inválida do Morvanta Daltrevo! (" + maior + ")" + "\r" + "\r" +
                       "A versão mínima requerida para geração é a 5.19.00." + "\r" +
                       "Atualize sua versão do morvanta para que seja possível utilizar a integração.");
    return true;
}

bool TIntegracaoEPIMorvanta::iniciar(const std::string& linhaSemHierarquia, const std::string& descSemHierarquia,
                                     const std::string& linhaSemConexao)
{
    fCodigoErro = 0;
    fDescricaoErro.clear();
    fSolucaoErro.clear();
    fErros.clear();
    const bool verificada = ConfigurarConexaoBancoDadosMorvanta();
    if (!fConexao)
    {
        fErros.push_back(linhaSemConexao);
        fErros.push_back(SEPARADOR);
        fCodigoErro = -1;
        fDescricaoErro = "Conexão não foi ativada para a realização da integração";
        return false;
    }
    if (!verificada)
        return false;
    if (Trim(fCodigoEmpresa).empty() || Trim(fCodigoFilial).empty())
    {
        fErros.push_back(linhaSemHierarquia);
        fCodigoErro = -1;
        fDescricaoErro = descSemHierarquia;
        return false;
    }
    return true;
}

void TIntegracaoEPIMorvanta::terminar(bool sempre)
{
    if (!sempre || !fConexao)
        return;
    if (fErros.empty())
        fConexao->CommitTrans();
    else
        fConexao->RollbackTrans();
    fTransacaoPropria = false;
}

bool TIntegracaoEPIMorvanta::chamar(const std::string& pacote, const std::string& rotina,
                                    const std::vector<TParametroErp>& entradas, TADOQuery* resultado)
{
    static const char* const tipos[] = {"varchar", "integer", "float8", "date"};
    const std::string funcao = nomeChamada(fNomeInstanciaOracle, pacote, rotina);
    // The casts pick the routine by its parameters' types; the values are bound.
    std::string sql = "select * from " + funcao + "(";
    for (size_t i = 0; i < entradas.size(); ++i)
        sql += (i ? ", :p" : ":p") + std::to_string(i) + "::" + tipos[entradas[i].tipo];
    sql += ")";
    try
    {
        if (funcao.empty())
            throw EBaseException("nome de rotina inválido");
        TADOQuery proprio(fConexao);
        TADOQuery& q = resultado ? *resultado : proprio;
        q.setConnection(fConexao);
        q.setSQL(sql);
        for (size_t i = 0; i < entradas.size(); ++i)
            q.ParamByName("p" + std::to_string(i)).setValue(entradas[i].valor);
        q.Open();
        return true;
    }
    catch (const std::exception& e)
    {
        // The database's text goes to the log; the lines, which users see, name the routine.
        registrar(nomeCompleto(pacote, rotina) + ": " + e.what());
        fErros.push_back("Package: " + nomeCompleto(pacote, rotina));
        fErros.push_back("Erro: falha ao executar a rotina no banco de dados do Morvanta");
        fErros.push_back(SEPARADOR);
        return false;
    }
}

bool TIntegracaoEPIMorvanta::chamarComErro(const std::string& pacote, const std::string& rotina,
                                           const std::vector<TParametroErp>& entradas)
{
    TADOQuery r;
    if (!chamar(pacote, rotina, entradas, &r))
        return false;
    const TField* campo = r.FindField("nCodErro");
    const int codigo =
        campo && !r.IsEmpty() && !campo->IsNull() ? static_cast<int>(StrToIntDef(campo->AsString(), -1)) : 0;
    if (codigo == 0)
        return true;
    TratarErro(codigo, nomeCompleto(pacote, rotina));
    return false;
}

void TIntegracaoEPIMorvanta::SetItensProcedure(const std::string& rotina, const TParametroErp& parametro)
{
    chamar(PCK_REQUISICAO, rotina, {parametro});
}

void TIntegracaoEPIMorvanta::TratarErro(int codigo, const std::string& nome)
{
    TADOQuery r;
    std::string descricao, solucao;
    if (chamar(PCK_BASE, "GETERROFORMATADO", {}, &r) && !r.IsEmpty())
    {
        if (const TField* f = r.FindField("strDscErro"); f && !f->IsNull())
            descricao = f->AsString();
        if (const TField* f = r.FindField("strDscSolucao"); f && !f->IsNull())
            solucao = f->AsString();
    }
    fCodigoErro = codigo;
    fErros.push_back("Package: " + nome);
    fErros.push_back("Erro: " + std::to_string(codigo) + " - " + descricao);
    fErros.push_back("Solução: " + solucao);
    fErros.push_back(SEPARADOR);
    fDescricaoErro = descricao;
    fSolucaoErro = solucao;
}

bool TIntegracaoEPIMorvanta::executarOperacao(const std::string& linhaSemHierarquia,
                                              const std::string& descSemHierarquia,
                                              const std::function<void()>& chamadas, bool itemDaRequisicao,
                                              const std::string& linhaSemConexao)
{
    auto uso = reservar();
    if (!iniciar(linhaSemHierarquia, descSemHierarquia, linhaSemConexao))
        return false;
    try
    {
        // An item joins the transaction the requisition's earlier items opened; only the last one ends it.
        if (!itemDaRequisicao || !fConexao->InTransaction())
        {
            fConexao->BeginTrans();
            fTransacaoPropria = true;
        }
        chamadas();
        terminar(!itemDaRequisicao || fFinalProcessamento);
    }
    catch (const std::exception& e)
    {
        registrar(e.what());
        fErros.push_back("Erro: falha na comunicação com o banco de dados do Morvanta");
        fErros.push_back(SEPARADOR);
        terminar();
    }
    return fErros.empty();
}

bool TIntegracaoEPIMorvanta::IncluirRequisicao()
{
    return executarOperacao(
        "A hierarquia do colaborador informado desativada para integração",
        "A hierarquia do colaborador informado está desativada para integração", [&] {
            if (chamar(PCK_REQUISICAO, "ResetDadosGeraisReq", {}))
            {
                SetItensProcedure("SetEmpresa", {"strEmpresa", erpTexto, fCodigoEmpresa});
                SetItensProcedure("SetFilial", {"strFilial", erpTexto, fCodigoFilial});
                SetItensProcedure("SetAplicacao", {"strAplicacao", erpTexto, fAplicacao});
                SetItensProcedure("SetRequisitante", {"strRequisitante", erpTexto, fRequisitantePadrao});
                SetItensProcedure("SetDataRequisicao", {"dtRequisicao", erpData, fDataRequisicao});
                SetItensProcedure("SetOrigem", {"strOrigem", erpTexto, std::string("59")});
                SetItensProcedure("SetObservacaoReq", {"strObservacao", erpTexto, fObsRequisicao});
                SetItensProcedure("SetNDO", {"strNDO", erpTexto, fNDO});
                if (chamarComErro(PCK_REQUISICAO, "GeraRequisicao", {}))
                {
                    TADOQuery r;
                    if (chamar(PCK_REQUISICAO, "GetRequisicao", {}, &r) && !r.IsEmpty() && !r.Fields(0).IsNull())
                        fCodigoRequisicao = r.Fields(0).AsString();
                }
            }
        });
}

bool TIntegracaoEPIMorvanta::IncluirItemRequisicao()
{
    return executarOperacao(
        "A hierarquia do colaborador informado desativada para integração",
        "A hierarquia do colaborador informado desativada para integração",
        [&] {
            if (chamar(PCK_REQUISICAO, "IncIndiceItem", {}))
            {
                SetItensProcedure("SetQtdReq", {"nQtdRequisitada", erpReal, fQtdRequisitada});
                SetItensProcedure("SetDeposito", {"strDeposito", erpTexto, fDepositoPadrao});
                SetItensProcedure("SetProduto", {"strProduto", erpTexto, fCodigoProduto});
                SetItensProcedure("SetComplementoProd", {"strComplemento", erpTexto, fComplementoItem});
                SetItensProcedure("SetObsItem", {"strObservacao", erpTexto, fObsItem});
                SetItensProcedure("SetUnimed", {"strUnimed", erpTexto, fUnidadeMedida});
                if (chamarComErro(PCK_REQUISICAO, "GeraItemRequisicao", {}))
                {
                    const std::pair<const std::string*, const std::string*> atributos[] = {
                        {&fAtributo1, &fConteudoAtributo1}, {&fAtributo2, &fConteudoAtributo2}};
                    for (const auto& [tipo, conteudo] : atributos)
                        if (!tipo->empty())
                            chamarComErro(PCK_ATRIBUTO, "InserirAtributoItensReq",
                                          {{"strFilial", erpTexto, fCodigoFilial},
                                           {"strRequisicao", erpTexto, fCodigoRequisicao},
                                           {"strDeposito", erpTexto, fDepositoPadrao},
                                           {"strProduto", erpTexto, fCodigoProduto},
                                           {"strTipoAtributo", erpTexto, *tipo},
                                           {"strConteudoAtributo", erpTexto, *conteudo}});
                }
            }
        },
        true);
}

bool TIntegracaoEPIMorvanta::AlterarItemRequisicao()
{
    return executarOperacao("A hierarquia do colaborador informado está desativada para integração",
                            "A hierarquia do colaborador informado está desativada para integração", [&] {
                                chamarComErro(PCK_REQUISICAO, "AlteraItemRequisicao",
                                              {{"strEmpresa", erpTexto, fCodigoEmpresa},
                                               {"strFilial", erpTexto, fCodigoFilial},
                                               {"strRequisicao", erpTexto, fCodigoRequisicao},
                                               {"strDeposito", erpTexto, fDepositoPadrao},
                                               {"strProduto", erpTexto, fCodigoProduto},
                                               {"nQtdAlterada", erpReal, fQtdRequisitada}});
                            });
}

bool TIntegracaoEPIMorvanta::ExcluirRequisicao()
{
    return executarOperacao(
        "A hierarquia do colaborador informado está desativada para integração",
        "A hierarquia do colaborador informado está desativada para integração", [&] {
            chamarComErro(PCK_REQUISICAO, "ExcluirRequisicao",
                          {{"strFilial", erpTexto, fCodigoFilial}, {"strRequisicao", erpTexto, fCodigoRequisicao}});
        });
}

bool TIntegracaoEPIMorvanta::AtenderRequisicao()
{
    return executarOperacao("A hierarquia do colaborador informado está desativada para integração",
                            "A hierarquia do colaborador informado está desativada para integração", [&] {
                                if (!fCodigoRequisicao.empty() &&
                                    chamarComErro(PCK_REQUISICAO, "GeraGrupoOperacaoHist", {}))
                                    chamarComErro(PCK_REQUISICAO, "AtenderItemRequisicao",
                                                  {{"strEmpresa", erpTexto, fCodigoEmpresa},
                                                   {"strFilial", erpTexto, fCodigoFilial},
                                                   {"strRequisicao", erpTexto, fCodigoRequisicao},
                                                   {"strDeposito", erpTexto, fDepositoPadrao},
                                                   {"strProduto", erpTexto, fCodigoProduto},
                                                   {"dtAtendimento", erpData, fDataRequisicao},
                                                   {"nQtdAtendimento", erpReal, fQtdRequisitada},
                                                   {"strUnimed", erpTexto, fUnidadeMedida},
                                                   {"strResponsavel", erpTexto, fNomeResponsavel}});
                            });
}

bool TIntegracaoEPIMorvanta::CancelarRequisicao()
{
    return executarOperacao("A hierarquia do colaborador informado está desativada para integração",
                            "A hierarquia do colaborador informado está desativada para integração", [&] {
                                chamarComErro(PCK_REQUISICAO, "EstornarAtendimento",
                                              {{"strEmpresa", erpTexto, fCodigoEmpresa},
                                               {"strFilial", erpTexto, fCodigoFilial},
                                               {"strRequisicao", erpTexto, fCodigoRequisicao},
                                               {"strDeposito", erpTexto, fDepositoPadrao},
                                               {"strProduto", erpTexto, fCodigoProduto},
                                               {"dtEstorno", erpData, fDataRequisicao},
                                               {"nQtdestorno", erpReal, fQtdRequisitada},
                                               {"strUnimed", erpTexto, fUnidadeMedida},
                                               {"nSeqAtendimento", erpInteiro, 1}});
                                chamarComErro(PCK_REQUISICAO, "CancelaRequisicao",
                                              {{"strEmpresa", erpTexto, fCodigoEmpresa},
                                               {"strFilial", erpTexto, fCodigoFilial},
                                               {"strRequisicao", erpTexto, fCodigoRequisicao}});
                            });
}

bool TIntegracaoEPIMorvanta::DevolverItemRequisicao()
{
    return executarOperacao(
        "A hierarquia do colaborador informado está desativada para integração",
        "A hierarquia do colaborador informado está desativada para integração",
        [&] {
            if (chamarComErro(PCK_REQUISICAO, "GeraGrupoOperacaoHist", {}))
                chamarComErro(PCK_REQUISICAO, "DevolverItem",
                              {{"strEmpresa", erpTexto, fCodigoEmpresa},
                               {"strFilial", erpTexto, fCodigoFilial},
                               {"strRequisicao", erpTexto, fCodigoRequisicao},
                               {"strDeposito", erpTexto, fDepositoPadrao},
                               {"strDepositoDev", erpTexto, fDepositoDevolucao},
                               {"strProduto", erpTexto, fCodigoProduto},
                               {"dtDevolucao", erpData, fDataDevolucao},
                               {"nQtdDevolucao", erpReal, fQtdRequisitada},
                               {"strNDO", erpTexto, Variant::Null()},
                               {"strUnimed", erpTexto, fUnidadeMedida},
                               {"strResponsavel", erpTexto, AjustarLargura(fNomePessoa, 40)}});
        },
        false, "Conexão não foi ativada para a realização da integração.");
}

std::unique_ptr<TDataSet> TIntegracaoEPIMorvanta::GetAlmoxarifadosMorvanta(bool mapear)
{
    return GetAlmoxarifadosMorvanta(mapear, "3");
}

std::unique_ptr<TDataSet> TIntegracaoEPIMorvanta::GetAlmoxarifadosMorvanta(bool mapear, const std::string& ordemPedida)
{
    fDescricaoErro.clear();
    fCodigoErro = 0;
    fErros.clear();
    // The local warehouses first: nothing of the portal's database is read while the ERP connection is held.
    std::vector<std::tuple<std::string, std::string, std::string>> locais;
    if (mapear)
    {
        TExADOQuery q;
        q.setSQL("select codigo, descricao, int_codAlmoxarifado from smt_almoxarifados");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            locais.emplace_back(q.FieldByName("codigo").AsString(), q.FieldByName("descricao").AsString(),
                                q.FieldByName("int_codAlmoxarifado").AsString());
    }
    auto uso = reservar();
    if (!ConfigurarConexaoBancoDadosMorvanta())
    {
        if (!fConexao)
            fErros.push_back("Não foi possível se conectar com a base de dados do Morvanta Daltrevo para verificação "
                             "da lista de Almoxarifados de EPI.");
        return nullptr;
    }
    std::string ordem = Trim(ordemPedida);
    if (ordem.empty() ||
        !TApiCommonsUtils::VerificarExpressaoReg(ordem, R"(^(?i)\d+(\s+(asc|desc))?(\s*,\s*\d+(\s+(asc|desc))?)*$)"))
        ordem = "3";
    std::string sql = "SELECT e.cod_estoque codigo, rpad( ' ', 3, ' ' ) codigoKV9, e.nome_deposito descricao, "
                      "e.empresa, e.filial, e.produto, sum( e.qtd_estoque ) quantidade FROM " +
                      fEsquemaObjetos + "VW_CONSULTA_PROD_KV9 e WHERE e.cod_estoque is not null ";
    std::vector<std::pair<std::string, std::string>> filtros;
    if (!fCodigoFilial.empty())
        filtros.emplace_back("e.filial", fCodigoFilial);
    if (!fCodigoEmpresa.empty())
        filtros.emplace_back("e.empresa", fCodigoEmpresa);
    if (!fDepositoPadrao.empty())
        filtros.emplace_back("e.cod_estoque", fDepositoPadrao);
    if (!fCodigoProduto.empty())
        filtros.emplace_back("e.produto", fCodigoProduto);
    for (size_t i = 0; i < filtros.size(); ++i)
        sql += " AND " + filtros[i].first + " = :f" + std::to_string(i);
    sql += " GROUP BY e.cod_estoque, e.nome_deposito, e.empresa, e.filial, e.produto ORDER BY " + ordem;
    try
    {
        if (!fPrefixoValido)
            throw EBaseException("prefixo inválido");
        TADOQuery q(fConexao);
        q.setSQL(sql);
        for (size_t i = 0; i < filtros.size(); ++i)
            q.ParamByName("f" + std::to_string(i)).setValue(Variant(filtros[i].second));
        q.Open();
        auto copia = std::make_unique<TDataSet>();
        TDataSetCommons::CloneDataSet(q, *copia);
        if (mapear)
            for (copia->First(); !copia->Eof(); copia->Next())
                for (const auto& [codigo, descricao, deposito] : locais)
                    if (deposito == copia->FieldByName("codigo").AsString())
                    {
                        copia->Edit();
                        copia->FieldByName("codigoKV9").setAsString(codigo);
                        copia->FieldByName("descricao").setAsString(descricao);
                        copia->Post();
                        break;
                    }
        copia->First();
        return copia;
    }
    catch (const std::exception& e)
    {
        registrar(e.what());
        fErros.push_back("View: VW_CONSULTA_PROD_KV9");
        fErros.push_back("Erro: falha ao consultar o estoque no banco de dados do Morvanta");
        fErros.push_back(SEPARADOR);
        return nullptr;
    }
}

int TIntegracaoEPIMorvanta::GetQuantidadeEstoqueEPI()
{
    auto uso = reservar();
    if (!ConfigurarConexaoBancoDadosMorvanta() && !fConexao)
    {
        fErros.push_back("Não foi possível se conectar com a base de dados do Morvanta Daltrevo para verificação do "
                         "estoque do EPI.");
        return 0;
    }
    if (!fConexao)
        return 0;
    try
    {
        if (!fPrefixoValido)
            throw EBaseException("prefixo inválido");
        TADOQuery q(fConexao);
        q.setSQL("SELECT qtd_estoque FROM " + fEsquemaObjetos +
                 "VW_CONSULTA_PROD_KV9 WHERE filial = :filial AND empresa = :empresa AND cod_estoque = :deposito "
                 "AND produto = :produto");
        q.ParamByName("filial").setValue(Variant(fCodigoFilial));
        q.ParamByName("empresa").setValue(Variant(fCodigoEmpresa));
        q.ParamByName("deposito").setValue(Variant(fDepositoPadrao));
        q.ParamByName("produto").setValue(Variant(fCodigoProduto));
        q.Open();
        return q.IsEmpty() ? 0 : static_cast<int>(q.FieldByName("qtd_estoque").AsInteger());
    }
    catch (const std::exception& e)
    {
        registrar(e.what());
        fErros.push_back("View: VW_CONSULTA_PROD_KV9");
        fErros.push_back("Erro: falha ao consultar o estoque no banco de dados do Morvanta");
        fErros.push_back(SEPARADOR);
        return 0;
    }
}
