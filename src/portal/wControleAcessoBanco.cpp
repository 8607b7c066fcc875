#include "wControleAcessoBanco.h"

#include "ADOConnection.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Transacao.h"
#include "uConnection.h"
#include "uPoolConexao.h"
#include "wAcessoWeb.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <map>

namespace
{

std::unique_ptr<TExADOQuery> consulta(const std::string& sql, const std::vector<Variant>& valores)
{
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL(sql);
    for (size_t i = 0; i < valores.size(); ++i)
        q->Parameters()[static_cast<int>(i)].setValue(valores[i]);
    q->Open();
    return q;
}

} // namespace

// Group rights.

TControleAcessoBanco::TControleAcessoBanco(int32_t idGrupo) : FIdGrupo(idGrupo) {}

TControleAcessoBanco::~TControleAcessoBanco() = default;

std::unique_ptr<TExADOQuery> TControleAcessoBanco::DataSetAcesso(const std::string& Chave)
{
    return consulta("select * from grupos_acessos where idGrupo = :grupo and rotina = :rotina",
                    {Variant(int64_t{FIdGrupo}), Variant(Chave)});
}

bool TControleAcessoBanco::TemAcesso(const std::string& Chave, const std::string& Operacao)
{
    if (FIdGrupo <= 0)
        return true;
    const auto q = consulta("select 1 from grupos_acessos where idGrupo = :grupo and rotina = :rotina and "
                            "operacao = :operacao and acesso = '1'",
                            {Variant(int64_t{FIdGrupo}), Variant(Chave), Variant(Operacao)});
    return !q->IsEmpty();
}

void TControleAcessoBanco::GravarAcesso(const std::string& CodModulo,
                                        const std::vector<const TPontoAcesso*>& PontoAcesso, const std::string& Acesso)
{
    // New rows take the group's default; the caller's value plays no part.
    (void)Acesso;
    if (FIdGrupo <= 0)
        return;
    FCodModulo = CodModulo;
    const std::string padrao = GetAcessoDefault();
    const auto existentes = consulta("select rotina, operacao from grupos_acessos where idGrupo = :grupo and "
                                     "codModulo = :modulo",
                                     {Variant(int64_t{FIdGrupo}), Variant(CodModulo)});
    std::set<std::pair<std::string, std::string>> gravados;
    for (existentes->First(); !existentes->Eof(); existentes->Next())
        gravados.emplace(existentes->FieldByName("rotina").AsString(), existentes->FieldByName("operacao").AsString());
    for (const TPontoAcesso* ponto : PontoAcesso)
        for (const TOperacao& operacao : ponto->getOperacoes())
            if (gravados.emplace(ponto->getNome(), operacao.getNome()).second)
                SQL("insert into grupos_acessos (idGrupo, rotina, operacao, codModulo, acesso) "
                    "values (:grupo, :rotina, :operacao, :modulo, :acesso)",
                    {Variant(int64_t{FIdGrupo}), Variant(ponto->getNome()), Variant(operacao.getNome()),
                     Variant(CodModulo), Variant(padrao)});
}

void TControleAcessoBanco::DefinirAcessoMaster()
{
    SQL("update grupos_acessos set acesso = '1' where idGrupo = :grupo", Variant(int64_t{FIdGrupo}));
}

std::string TControleAcessoBanco::GetAcessoDefault()
{
    const auto q = consulta("select acessoDefault from grupos_usuario where id = :grupo", {Variant(int64_t{FIdGrupo})});
    if (q->IsEmpty() || q->FieldByName("acessoDefault").IsNull())
        return "1";
    return q->FieldByName("acessoDefault").AsString();
}

// View rights.

TControleAcessoBancoWeb::TControleAcessoBancoWeb(std::string codVisao) : TControleAcessoBanco(0), FCodVisao(codVisao)
{
    carregarAcessosWeb();
}

void TControleAcessoBancoWeb::carregarAcessosWeb()
{
    const auto q = consulta("select operacao, rotina from portal_visao_acessos where codVisao = :visao and "
                            "acesso = '1' order by operacao, rotina",
                            {Variant(FCodVisao)});
    using TLinhas = std::set<std::pair<std::string, std::string>>;
    static TUltimoCompartilhado<TLinhas> ultimas;
    TLinhas linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.emplace(LowerCase(Trim(q->FieldByName("operacao").AsString())),
                       LowerCase(q->FieldByName("rotina").AsString()));
    fAcessos = ultimas.compartilhar(FCodVisao, std::move(linhas));
}

int32_t TControleAcessoBancoWeb::pessoaDaVisao() const
{
    const TUserSession* s = UserSession();
    if (!s)
        return 0;
    if (FCodVisao == "CAN")
    {
        const TWebUser* candidato = s->getWebUser(aCandidato);
        return candidato && candidato->isCandidatoInterno() ? candidato->getIdPessoa() : 0;
    }
    const TWebUser* colaborador = s->getWebUser(aColaborador);
    return colaborador ? colaborador->getId() : 0;
}

bool TControleAcessoBancoWeb::TemAcesso(const std::string& Chave, const std::string& Operacao)
{
    if (FCodVisao.empty())
        return true;
    if (const int32_t pessoa = pessoaDaVisao(); pessoa > 0 && fBloqueios && fBloqueios->first == pessoa)
    {
        if (fBloqueios->second.count(Chave))
            return false;
    }
    else if (pessoa > 0)
    {
        const auto bloqueio = consulta("select 1 from portal_colaborador_bloqueio where idPessoa = :pessoa and "
                                       "rotina = :rotina",
                                       {Variant(int64_t{pessoa}), Variant(Chave)});
        if (!bloqueio->IsEmpty())
            return false;
    }
    return fAcessos && fAcessos->count({LowerCase(Operacao), LowerCase(Chave)}) > 0;
}

void TControleAcessoBancoWeb::lerBloqueios()
{
    fBloqueios.reset();
    const int32_t pessoa = pessoaDaVisao();
    if (FCodVisao.empty() || pessoa <= 0)
        return;
    const auto q =
        consulta("select rotina from portal_colaborador_bloqueio where idPessoa = :pessoa", {Variant(int64_t{pessoa})});
    std::set<std::string> bloqueados;
    for (q->First(); !q->Eof(); q->Next())
        bloqueados.insert(q->FieldByName("rotina").AsString());
    fBloqueios.emplace(pessoa, std::move(bloqueados));
}

std::unique_ptr<TExADOQuery> TControleAcessoBancoWeb::DataSetAcesso(const std::string& Chave)
{
    return consulta("select * from portal_visao_acessos where codVisao = :visao and rotina = :rotina",
                    {Variant(FCodVisao), Variant(Chave)});
}

void TControleAcessoBancoWeb::DefinirAcessoMaster()
{
    SQL("update portal_visao_acessos set acesso = '1' where codVisao = :visao", Variant(FCodVisao));
}

namespace
{
// The view's stored rows by point, as the synchronisation meets them.
struct TLinhasVisao
{
    std::map<std::string, std::pair<std::string, bool>> gravados; // point in lower case -> (id, parent is null)
    std::vector<std::string> sobrando;                            // ids of rows of points no longer declared
};

TLinhasVisao lerLinhasVisao(TADOConnection& conexao, const char* visao,
                            const std::map<std::string, const TPontoAcesso*>& declarados)
{
    TLinhasVisao r;
    const TPgResult linhas =
        conexao.executar("select id, rotina, rotinaPai from portal_visao_acessos where codVisao = $1", 1, &visao);
    for (int l = 0; l < linhas.linhas(); ++l)
    {
        const std::string id = linhas.valor(l, 0);
        const std::string rotina = LowerCase(linhas.nulo(l, 1) ? "" : linhas.valor(l, 1));
        if (!declarados.count(rotina))
            r.sobrando.push_back(id);
        else
            r.gravados.emplace(rotina, std::make_pair(id, linhas.nulo(l, 2)));
    }
    return r;
}

// Nothing to delete, add or complete: the usual case at every login after the first one of a version.
bool visaoEmDia(const TLinhasVisao& r, const std::vector<const TPontoAcesso*>& pontos)
{
    if (!r.sobrando.empty())
        return false;
    for (const TPontoAcesso* ponto : pontos)
    {
        if (ponto->getOperacoes().empty())
            continue;
        const auto gravado = r.gravados.find(LowerCase(ponto->getNome()));
        if (gravado == r.gravados.end() || (gravado->second.second && !ponto->getNomePai().empty()))
            return false;
    }
    return true;
}
} // namespace

void TControleAcessoBancoWeb::GravarAcesso(const std::vector<const TPontoAcesso*>& PontoAcesso,
                                           const std::string& Acesso)
{
    if (FCodVisao.empty())
        return;
    TConexaoLease lease = getConnection();
    TADOConnection& conexao = *lease;
    const char* visao = FCodVisao.c_str();
    std::map<std::string, const TPontoAcesso*> declarados;
    for (const TPontoAcesso* ponto : PontoAcesso)
        declarados.emplace(LowerCase(ponto->getNome()), ponto);
    // Read first without the lock: logins take turns only when there is something to write, so a shift's logins do
    // not queue one behind the other, each holding its connection, to find the rows as they were.
    if (visaoEmDia(lerLinhasVisao(conexao, visao, declarados), PontoAcesso))
        return;

    TTransacao transacao(conexao);
    // Held to the end of the transaction: a second login of the same view waits here and then sees the rows this
    // one added.
    conexao.executar("select pg_advisory_xact_lock(hashtext('quorinax: portal_visao_acessos ' || $1))", 1, &visao);
    TLinhasVisao linhas = lerLinhasVisao(conexao, visao, declarados);
    for (const std::string& id : linhas.sobrando)
    {
        const char* chave = id.c_str();
        conexao.executar("delete from portal_visao_acessos where id = $1::int", 1, &chave);
    }
    auto& gravados = linhas.gravados;

    for (const TPontoAcesso* ponto : PontoAcesso)
        for (const TOperacao& operacao : ponto->getOperacoes())
        {
            const auto gravado = gravados.find(LowerCase(ponto->getNome()));
            if (gravado != gravados.end())
            {
                if (gravado->second.second && !ponto->getNomePai().empty())
                {
                    const char* valores[] = {ponto->getNomePai().c_str(), gravado->second.first.c_str()};
                    conexao.executar("update portal_visao_acessos set rotinaPai = $1 where id = $2::int", 2, valores);
                    gravado->second.second = false;
                }
                continue;
            }
            const char* valores[] = {visao, ponto->getNome().c_str(),
                                     ponto->getNomePai().empty() ? nullptr : ponto->getNomePai().c_str(),
                                     operacao.getNome().c_str(), Acesso.c_str()};
            const TPgResult novo = conexao.executar("insert into portal_visao_acessos (codVisao, rotina, rotinaPai, "
                                                    "operacao, acesso) values ($1, $2, $3, $4, $5) returning id",
                                                    5, valores);
            gravados.emplace(LowerCase(ponto->getNome()),
                             std::make_pair(std::string(novo.valor(0, 0)), ponto->getNomePai().empty()));
        }
    transacao.confirmar();
}
