#include "wRedirecionamento.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "wAcessoNegado.h"
#include "wAtalhoInexistente.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <cctype>

namespace
{

constexpr const char* kSemPermissao = "Você não tem permissão para acessar essa funcionalidade";

const char* raizDoNivel(TNivelAcesso nivel)
{
    switch (nivel)
    {
    case aGestor:
        return scRaizGestor;
    case aCandidato:
        return scRaizCandidato;
    default:
        return scRaizColaborador;
    }
}

// A whole number of up to `digitos` digits (exactly that many when `exato`), without sign or blanks.
bool numero(const std::string& texto, size_t digitos, bool exato, int& valor)
{
    if (texto.empty() || texto.size() > digitos || (exato && texto.size() != digitos) ||
        !std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    valor = std::stoi(texto);
    return true;
}

bool mesAno(const std::vector<std::string>& params, int& mes, int& ano)
{
    return numero(params[0], 2, false, mes) && mes >= 1 && mes <= 12 && numero(params[1], 4, true, ano);
}

// The page class of a shortcut target, created or found in the session; null when the class is not in the program.
TIWAppForm* paginaDaSessao(TIWApplication& app, const std::string& classe)
{
    const TIWFormClass* registrada = TIWFormRegistry::Find(classe);
    if (!registrada)
        return nullptr;
    if (TIWAppForm* existente = app.FindForm(registrada->name); existente && !existente->Released())
        return existente;
    return CreateWebForm(*registrada);
}

// Level classes.

class TWebAtalhoColaborador : public TWebRedirecionamento
{
public:
    TWebAtalhoColaborador(std::string classe, std::string ponto)
        : TWebRedirecionamento(aColaborador), fClasse(std::move(classe)), fPonto(std::move(ponto))
    {
    }

protected:
    bool ValidarLogin(TContexto& ctx) override
    {
        // A remember-me cookie may log the employee in on the way.
        if (!ctx.sessao.isAcessivel(aColaborador))
            checarCookieInfoColab();
        if (!ctx.sessao.isAcessivel(aColaborador))
            return false;
        gravarFlagAtalho(ctx.sessao, scAutenticado, true);
        return true;
    }
    bool ValidarAcesso(TContexto& ctx) override
    {
        const TAcessoWeb* v = visao(ctx);
        return v && (fPonto.empty() || v->temAcesso(fPonto));
    }
    bool ValidarParametros(TContexto& ctx) override { return ctx.paramsURL.empty(); }
    std::string GetClasseFormulario(TContexto&) override { return fClasse; }
    bool PrepararFormulario(TContexto&) override { return true; }

private:
    std::string fClasse;
    std::string fPonto;
};

// "/colab/": the employee home, or the manager's when the employee view allows nothing.
class TWebAtalhoColaboradorHome : public TWebAtalhoColaborador
{
public:
    TWebAtalhoColaboradorHome() : TWebAtalhoColaborador("TWebHomeColaborador", {}) {}

protected:
    std::string GetClasseFormulario(TContexto& ctx) override
    {
        const TAcessoWeb* v = ctx.sessao.getAcessosColaborador();
        const std::vector<std::string>* validos = v ? v->getAcessosValidos() : nullptr;
        return validos && !validos->empty() ? "TWebHomeColaborador" : "TWebHomeGestor";
    }
};

class TWebAtalhoColaboradorRecibo : public TWebAtalhoColaborador
{
public:
    TWebAtalhoColaboradorRecibo()
        : TWebAtalhoColaborador("TWebHomeColaboradorEmissaoReciboPagamento", "rel_recibo_pagamento")
    {
    }

protected:
    bool ValidarParametros(TContexto& ctx) override
    {
        if (ctx.paramsURL.empty())
            return true;
        int mes = 0, ano = 0;
        return ctx.paramsURL.size() == 3 && mesAno(ctx.paramsURL, mes, ano) &&
               std::ranges::find(processosAtalho(), ctx.paramsURL[2]) != processosAtalho().end();
    }
    bool PrepararFormulario(TContexto& ctx) override
    {
        if (ctx.paramsURL.empty())
            return true;
        auto* alvo = dynamic_cast<IAlvoAtalhoRecibo*>(ctx.form);
        if (!alvo)
            return false;
        int mes = 0, ano = 0;
        mesAno(ctx.paramsURL, mes, ano);
        alvo->setParametrosAtalho(std::to_string(mes), std::to_string(ano), ctx.paramsURL[2]);
        return alvo->imprimirReciboAtalho();
    }
};

} // namespace

void montarPeriodosEspelho(TQueryBuilder& builder)
{
    builder.setFields("c.ano, c.mes, min(greatest(pe.dataInicio, gp.dataInicio)) dataInicio, "
                      "max(least(pe.dataFim, coalesce(gp.dataFim, pe.dataFim))) dataFim, pe.idCompetenciaFolha, "
                      "pe.idCompetencia, cast(c.mes as varchar) || cast(c.ano as varchar) as id");
    builder.addLeftJoin("competencias", "c", "pe.idCompetencia = c.id");
    builder.addLeftJoin("pt_periodos_pessoas", "pp", "pp.idPeriodo = pe.id");
    builder.addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                        "gp.idPessoa = pp.idPessoa and gp.idGrupoBatimento = pe.idGrupoBatimento and "
                        "((gp.dataFim is null and gp.dataInicio <= pe.dataFim) or "
                        "(gp.dataFim >= pe.dataInicio and gp.dataInicio <= pe.dataFim))");
    builder.setGroupBy("c.ano, c.mes, pe.idCompetenciaFolha, pe.idCompetencia");
    builder.setOrderBy("dataInicio desc");
}

namespace
{

class TWebAtalhoColaboradorEspelhoPonto : public TWebAtalhoColaborador
{
public:
    TWebAtalhoColaboradorEspelhoPonto() : TWebAtalhoColaborador("TWebHomeColaboradorEspelhoPonto", "espelho_ponto") {}

protected:
    bool ValidarParametros(TContexto& ctx) override
    {
        int mes = 0, ano = 0;
        return ctx.paramsURL.empty() || (ctx.paramsURL.size() == 2 && mesAno(ctx.paramsURL, mes, ano));
    }
    bool PrepararFormulario(TContexto& ctx) override
    {
        if (ctx.paramsURL.empty())
            return true;
        auto* alvo = dynamic_cast<IAlvoAtalhoEspelho*>(ctx.form);
        const TWebUser* colaborador = ctx.sessao.getWebUser(aColaborador);
        if (!alvo || !colaborador)
            return false;
        int mes = 0, ano = 0;
        mesAno(ctx.paramsURL, mes, ano);
        // The released period of that month in which the employee had a punch group.
        TQueryBuilder builder("pt_periodos", "pe");
        montarPeriodosEspelho(builder);
        builder.addWhere("(gp.idPessoa = :P0) and (c.mes = :P1) and (c.ano = :P2) and (pe.liberadoPortal = '1')");
        builder.setParameter(0, Variant(int64_t{colaborador->getId()}), TFieldType::ftInteger);
        builder.setParameter(1, Variant(int64_t{mes}), TFieldType::ftInteger);
        builder.setParameter(2, Variant(int64_t{ano}), TFieldType::ftInteger);
        const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
        if (q->IsEmpty() || q->FieldByName("id").IsNull())
            return false;
        alvo->SetIdPeriodo(static_cast<int>(StrToIntDef(q->FieldByName("id").AsString(), 0)));
        return true;
    }
};

class TWebAtalhoGestor : public TWebRedirecionamento
{
public:
    TWebAtalhoGestor() : TWebRedirecionamento(aGestor) {}

protected:
    bool ValidarLogin(TContexto& ctx) override
    {
        if (!ctx.sessao.isAcessivel(aGestor) && !ctx.sessao.isAcessivel(aColaborador))
            return false;
        gravarFlagAtalho(ctx.sessao, scAutenticado, true);
        return true;
    }
    bool ValidarAcesso(TContexto& ctx) override
    {
        const TAcessoWeb* v = visao(ctx);
        const std::vector<std::string>* validos = v ? v->getAcessosValidos() : nullptr;
        return validos && !validos->empty();
    }
    bool ValidarParametros(TContexto& ctx) override { return ctx.paramsURL.empty(); }
    std::string GetClasseFormulario(TContexto&) override { return "TWebHomeGestor"; }
    bool PrepararFormulario(TContexto&) override { return true; }
};

} // namespace

const std::vector<std::string>& processosAtalho()
{
    static const std::vector<std::string> processos = {"adt", "fol", "qui", "sem", "cfo", "a13", "f13", "c13"};
    return processos;
}

bool lerFlagAtalho(const TUserSession& sessao, const char* campo)
{
    Variant valor;
    return sessao.tryGetValorParametro(scRedirecionamento, campo, valor) && !valor.isNullOrEmpty() && valor.asBool();
}

void gravarFlagAtalho(TUserSession& sessao, const char* campo, bool valor)
{
    sessao.addParametro(scRedirecionamento, campo, valor);
}

std::string lerPathAtalho(const TUserSession& sessao)
{
    Variant valor;
    return sessao.tryGetValorParametro(scRedirecionamento, scPathURL, valor) && !valor.isNullOrEmpty()
               ? Trim(valor.asString())
               : std::string();
}

void gravarPathAtalho(TUserSession& sessao, const std::string& path)
{
    sessao.addParametro(scRedirecionamento, scPathURL, path);
}

TWebRedirecionamento::TWebRedirecionamento(TNivelAcesso nivel) : fNivel(nivel)
{
    if (nivel == aColaborador)
        fAtalhos = {"dados/",        "recibo/",       "beneficios/",        "espelhoponto/",
                    "alterarsenha/", "solicitacoes/", "solicitacoesativas/"};
    else if (nivel == aCandidato)
        fAtalhos = {"curriculo/", "complemento/"};
}

TAcessoWeb* TWebRedirecionamento::visao(const TContexto& ctx) const
{
    switch (fNivel)
    {
    case aColaborador:
        return ctx.sessao.getAcessosColaborador();
    case aGestor:
        return ctx.sessao.getAcessosGestor();
    case aCandidato:
        return ctx.sessao.getAcessosCandidato();
    default:
        return nullptr;
    }
}

bool TWebRedirecionamento::ValidarLogin(TContexto&)
{
    return false;
}

bool TWebRedirecionamento::ValidarAcesso(TContexto&)
{
    return true;
}

bool TWebRedirecionamento::ProcessarURL(TContexto& ctx) const
{
    ctx.paramsURL.clear();
    ctx.opcaoURL.clear();
    const std::string raiz = raizDoNivel(fNivel);
    const std::string& path = ctx.pathURL;
    if (!SameText(Copy(path, 1, Length(raiz)), raiz))
        return false;
    const std::string resto = path.substr(raiz.size());
    const size_t barra = resto.find('/');
    // Addresses typed by people or written in e-mails may come in capitals: the option, like the root, ignores case.
    ctx.opcaoURL = barra == std::string::npos ? std::string() : LowerCase(resto.substr(0, barra + 1));
    if (Trim(ctx.opcaoURL).empty())
        return SameText(path, raiz);
    if (std::ranges::find(fAtalhos, ctx.opcaoURL) == fAtalhos.end())
        return false;
    const std::string params = resto.substr(barra + 1);
    size_t inicio = 0;
    while (inicio <= params.size())
    {
        const size_t fim = std::min(params.find('/', inicio), params.size());
        if (std::string p = Trim(params.substr(inicio, fim - inicio)); !p.empty())
            ctx.paramsURL.push_back(LowerCase(p));
        inicio = fim + 1;
    }
    return true;
}

bool TWebRedirecionamento::Execute(TIWApplication& app, const TIWRequest& request, TIWResponse&)
{
    auto* sessao = dynamic_cast<TUserSession*>(app.Data());
    if (!sessao)
        return false;
    TContexto ctx{app, *sessao, Trim(request.path), {}, {}, nullptr};
    // A logged-in candidate who opened an employee address and then one of his own has left the employee login it
    // brought: his session stays a candidate's.
    if (fNivel == aCandidato && sessao->isAcessivel(aCandidato) && lerFlagAtalho(*sessao, scAutenticando))
    {
        gravarFlagAtalho(*sessao, scAutenticando, false);
        gravarPathAtalho(*sessao, {});
    }
    if (lerPathAtalho(*sessao).empty())
        gravarPathAtalho(*sessao, ctx.pathURL);

    // The address is checked whole before anything of the session or the database is touched.
    if (!ProcessarURL(ctx) || !ValidarParametros(ctx))
    {
        mostrarAtalhoInexistente(ctx);
        return true;
    }
    // A login page shown for a shortcut is still open: the browser keeps seeing it.
    if (lerFlagAtalho(*sessao, scAutenticando))
        return true;
    if (!ValidarLogin(ctx))
    {
        mostrarLogin(ctx);
        return true;
    }
    if (!ValidarAcesso(ctx) || !lerFlagAtalho(*sessao, scAutenticado))
    {
        mostrarAcessoNegado(ctx);
        return true;
    }
    try
    {
        ctx.form = paginaDaSessao(app, GetClasseFormulario(ctx));
    }
    catch (const EIWAccessDenied&)
    {
        mostrarAcessoNegado(ctx);
        return true;
    }
    // A feature this installation's program does not carry yet is, for the browser, an unknown address.
    if (!ctx.form)
    {
        mostrarAtalhoInexistente(ctx);
        return true;
    }
    TIWAppForm* ativa = app.ActiveForm();
    if (!PrepararFormulario(ctx))
    {
        mostrarAcessoNegado(ctx);
        return true;
    }
    // A page that printed has shown its document's viewer already; that one stays.
    if (app.ActiveForm() == ativa || app.ActiveForm() == ctx.form)
        ctx.form->Show();
    gravarPathAtalho(*sessao, {});
    return true;
}

void TWebRedirecionamento::mostrarAcessoNegado(TContexto& ctx)
{
    auto* pagina = dynamic_cast<TWebAcessoNegado*>(paginaDaSessao(ctx.app, "TWebAcessoNegado"));
    if (pagina)
    {
        pagina->setMensagem(kSemPermissao);
        pagina->Show();
    }
    gravarPathAtalho(ctx.sessao, {});
}

void TWebRedirecionamento::mostrarAtalhoInexistente(TContexto& ctx)
{
    // The unknown address is not kept: a later login would be sent back to it.
    gravarPathAtalho(ctx.sessao, {});
    if (auto* pagina = dynamic_cast<TWebAtalhoInexistente*>(paginaDaSessao(ctx.app, "TWebAtalhoInexistente")))
    {
        pagina->setMensagem(ctx.pathURL);
        pagina->Show();
    }
}

void TWebRedirecionamento::mostrarLogin(TContexto& ctx)
{
    const char* classe = fNivel == aCandidato ? "TWebPortalCandidato" : "TWebPortalColaborador";
    TIWAppForm* login = paginaDaSessao(ctx.app, classe);
    if (!login)
    {
        mostrarAtalhoInexistente(ctx);
        return;
    }
    gravarFlagAtalho(ctx.sessao, scAutenticando, true);
    gravarFlagAtalho(ctx.sessao, scAutenticado, false);
    login->Show();
}

void registrarAtalhosPortal()
{
    struct Atalho
    {
        std::string caminho;
        std::shared_ptr<TWebRedirecionamento> handler;
    };
    const auto colab = [](const char* classe, const char* ponto) {
        return std::make_shared<TWebAtalhoColaborador>(classe, ponto);
    };
    const std::string c = scRaizColaborador;
    const Atalho atalhos[] = {
        {scRaizGestor, std::make_shared<TWebAtalhoGestor>()},
        {c, std::make_shared<TWebAtalhoColaboradorHome>()},
        {c + "dados/", colab("TWebHomeColaboradorDadosPessoais", "dados_pessoais")},
        {c + "beneficios/", colab("TwebHomeColaboradorListaBeneficios", "beneficios")},
        {c + "alterarsenha/", colab("TWebAlterarSenhaLogado", "alterar_senha")},
        {c + "recibo/", std::make_shared<TWebAtalhoColaboradorRecibo>()},
        {c + "espelhoponto/", std::make_shared<TWebAtalhoColaboradorEspelhoPonto>()},
        {c + "solicitacoes/", colab("TWebHomeColaboradorQDMMinhasSolicitacoes", "qdm_minhas_solicitacoes")},
        {c + "solicitacoesativas/", colab("TWebHomeColaboradorQDMSolicitacoesAtivas", "qdm_solicitacoes_ativas")},
    };
    // The framework keeps its handlers for the process: registering twice (tests start the server again) adds none.
    static bool registrado = false;
    if (registrado)
        return;
    registrado = true;
    for (const Atalho& a : atalhos)
        TIWServer::RegisterContentHandler(
            a.caminho, [h = a.handler](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                return h->Execute(app, request, response);
            });
}
