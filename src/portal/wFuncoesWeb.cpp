#include "wFuncoesWeb.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "RespostasRetidas.h"
#include "Texto.h"
#include "uExceptions.h"
#include "uWebLogin.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wManterConectado.h"
#include "wModelo.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace
{

std::string linkCss(const std::string& href)
{
    return "<link type=\"text/css\" rel=\"stylesheet\" href=\"" + HTMLEncode(href) + "\" />";
}

// Only a plain file name names a style sheet: nothing may lead the link or the file check out of the folder.
bool nomeSimples(const std::string& nome)
{
    return !nome.empty() && nome.find_first_of("/\\\"<>") == std::string::npos && nome != "." && nome != "..";
}

} // namespace

void setExtraHeaderPadrao(std::vector<std::string>& extraHeader)
{
    const std::string u = HTMLEncode(URL_BASE());
    // The master templates carry the charset, the viewport and every style sheet and script that ships; the fonts
    // are the system's own, so nothing here loads from outside the portal.
    for (const char* linha :
         {"<meta name=\"description\" content=\"\">", "<meta name=\"author\" content=\"\">", "<!-- FAVICONS -->"})
        extraHeader.emplace_back(linha);
    extraHeader.push_back("<link rel=\"shortcut icon\" href=\"" + u +
                          "/files/img/favicon.ico\" type=\"image/x-icon\">");
    extraHeader.push_back("<link rel=\"icon\" href=\"" + u + "/files/img/favicon.ico\" type=\"image/x-icon\">");
    for (const char* linha :
         {"<!-- iOS web-app metas : hides Safari UI Components and Changes Status Bar Appearance -->",
          "<meta name=\"apple-mobile-web-app-capable\" content=\"yes\">",
          "<meta name=\"apple-mobile-web-app-status-bar-style\" content=\"black\">"})
        extraHeader.emplace_back(linha);
}

void addCssExtraHeader(TIWAppForm* form, const std::string& nomeArquivoCss)
{
    if (!form || !nomeSimples(nomeArquivoCss))
        return;
    form->ExtraHeader.push_back(linkCss(URL_BASE() + "/files/kv9/css/" + nomeArquivoCss));
    const std::string& pasta = form->Application().Server().Options().filesDir;
    std::error_code ec;
    if (!pasta.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(pasta) / "kv9" / "css" / "custom" / nomeArquivoCss, ec))
        form->ExtraHeader.push_back(linkCss(URL_BASE() + "/files/kv9/css/custom/" + nomeArquivoCss));
}

// Files and paths.

namespace
{

bool dentroDe(const std::filesystem::path& pasta, const std::filesystem::path& raiz)
{
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(pasta, ec);
    const auto r = std::filesystem::weakly_canonical(raiz, ec);
    if (ec || r.empty())
        return false;
    auto [fimRaiz, fimP] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    return fimRaiz == r.end();
}

bool casaMascara(std::string_view nome, std::string_view mascara)
{
    if (mascara == "*.*")
        mascara = "*";
    size_t n = 0, m = 0, estrela = std::string_view::npos, volta = 0;
    while (n < nome.size())
    {
        if (m < mascara.size() && (mascara[m] == '?' || mascara[m] == nome[n]))
        {
            ++n;
            ++m;
        }
        else if (m < mascara.size() && mascara[m] == '*')
        {
            estrela = m++;
            volta = n;
        }
        else if (estrela != std::string_view::npos)
        {
            m = estrela + 1;
            n = ++volta;
        }
        else
            return false;
    }
    while (m < mascara.size() && mascara[m] == '*')
        ++m;
    return m == mascara.size();
}

std::string pastaCache()
{
    TIWApplication* app = WebApplication();
    if (app)
        return app->CacheDir();
    TIWServer* server = TIWServer::Instance();
    return server ? server->CacheDir() : std::string();
}

void apagarEntradas(const std::filesystem::path& pasta, const std::string& mascara)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
    {
        const std::filesystem::path entrada = it->path();
        if (!casaMascara(entrada.filename().string(), mascara))
            continue;
        std::error_code e2;
        // A link is removed as a link: what it points to is never read nor deleted.
        if (it->is_directory(e2) && !it->is_symlink(e2))
        {
            apagarEntradas(entrada, mascara);
            std::filesystem::remove(entrada, e2);
        }
        else
            std::filesystem::remove(entrada, e2);
    }
}

} // namespace

void deletaArquivo(const std::string& arquivo, const std::string& diretorio)
{
    const std::string cache = pastaCache();
    std::error_code ec;
    if (cache.empty() || std::filesystem::is_symlink(diretorio, ec) || !dentroDe(diretorio, cache) ||
        !std::filesystem::is_directory(diretorio, ec))
        return;
    apagarEntradas(diretorio, arquivo);
}

std::string checkPathUser(const std::string& pasta, int32_t id)
{
    const std::string relativa = pasta + "/" + std::to_string(id) + "/";
    const std::string cache = pastaCache();
    for (const auto& parte : std::filesystem::path(pasta))
        if (parte == ".." || parte.is_absolute())
            throw EArgumentoInvalido("Pasta de usuário inválida: " + pasta);
    if (cache.empty())
        return relativa;
    const std::filesystem::path completa = std::filesystem::path(cache) / relativa;
    std::error_code ec;
    if (std::filesystem::is_directory(completa, ec))
        deletaArquivo("*.*", completa.string());
    else
    {
        std::filesystem::create_directories(completa, ec);
        std::filesystem::permissions(completa, std::filesystem::perms::owner_all, ec);
    }
    return relativa;
}

std::string getFileNameTemp(const std::string& extencao)
{
    std::string nome;
    if (TUserSession* s = UserSession(); s && s->getAtualUser())
        nome = std::to_string(s->getAtualUser()->getId());
    // The minute is written twice, as the names always were; the random part is what keeps names apart.
    nome += FormatDateTime("ddmmyyyy", Now()) + FormatDateTime("hhnnssnn", Now()) + RandomHex(8);
    return nome + extencao;
}

// A row's picture.

std::string marcacaoDaFoto(TWebModelo& pagina, TIWDBImageRH& foto)
{
    TIWRenderContext contexto(pagina);
    foto.Visible = true;
    const auto tag = foto.RenderTag(contexto);
    // The file written for this row is the session's from now on: the control writes the next row's.
    foto.entregarArquivo(pagina.Application());
    if (!tag)
        return {};
    // The element takes no events, and the same control writes every row's: no id, on the picture nor on its wrapper.
    tag->RemoveParam("id");
    if (TIWHTMLTag* imagem = tag->FindChild("img"))
        imagem->RemoveParam("id");
    return tag->Render();
}

int getIndexColumGrid(const TIWDBGridRH* grid, const std::string& fieldName)
{
    for (size_t i = 0; grid && i < grid->Columns.size(); ++i)
        if (grid->Columns[i].DataField == fieldName)
            return static_cast<int>(i);
    return -1;
}

void addColuna(const std::string& fieldName, const std::string& titulo, TIWDBGridRH* grid, int indice)
{
    if (!grid || getIndexColumGrid(grid, fieldName) >= 0)
        return;
    // Titles are head cells, bold already.
    TIWDBGridColumn coluna{fieldName, titulo, "text-center"};
    const size_t pos = indice < 0 || static_cast<size_t>(indice) > grid->Columns.size() ? grid->Columns.size()
                                                                                        : static_cast<size_t>(indice);
    grid->Columns.insert(grid->Columns.begin() + static_cast<std::ptrdiff_t>(pos), std::move(coluna));
}

// Data helpers.

void putDataSetTmp(TDataSet& tabelaTemp, TDataSet& origem)
{
    tabelaTemp.Close();
    tabelaTemp.FieldDefs().clear();
    for (int i = 0; i < origem.FieldCount(); ++i)
    {
        const TFieldDef& def = origem.Fields(i).definicao();
        tabelaTemp.addFieldDef(def.nome, def.tipo, def.tamanho, def.obrigatorio);
    }
    tabelaTemp.addFieldDef("tmpid", TFieldType::ftInteger);
    tabelaTemp.CreateDataSet();
    const int campos = origem.FieldCount();
    int numero = 0;
    for (origem.First(); !origem.Eof(); origem.Next())
    {
        tabelaTemp.Append();
        for (int i = 0; i < campos; ++i)
            tabelaTemp.Fields(i).setValue(origem.Fields(i).Value());
        tabelaTemp.Fields(campos).setAsInteger(++numero);
        tabelaTemp.Post();
    }
    tabelaTemp.First();
}

void SetURLImageFile(TIWImage* imageFile, const std::string& urlImage, const std::string& altText)
{
    imageFile->TrustedURL = false;
    imageFile->ImageURL = Trim(urlImage);
    if (const std::string alt = Trim(altText); !alt.empty())
        imageFile->AltText = alt;
}

void RemoverAspasInvalidas(TIWHTMLTag& ATag)
{
    std::vector<std::pair<std::string, std::string>> limpos;
    for (const auto& atributo : ATag.Params())
        if (atributo.value && !Trim(*atributo.value).empty() && atributo.value->find('"') != std::string::npos)
        {
            std::string valor = *atributo.value;
            valor.erase(std::remove(valor.begin(), valor.end(), '"'), valor.end());
            limpos.emplace_back(atributo.name, std::move(valor));
        }
    for (const auto& [nome, valor] : limpos)
        ATag.AddStringParam(nome, valor);
}

void addMask(TIWControl* campo, const std::string& mascara)
{
    campo->Css += " " + mascara;
}

std::string getDescTipoCalculo(const std::string& tipo)
{
    return tipo == "S" || tipo == "P" ? "Média" : "Por pontos";
}

bool validaDataEdit(const std::string& data, const std::string& campo)
{
    const TDataDigitada lida = lerDataDigitada(data);
    if (!lida.valida())
    {
        UserMessage(lida.texto + " não é uma data válida", "Atenção");
        return false;
    }
    if (lida.data > DateOf(getDataHoraServidor()))
    {
        UserMessage(campo + " não pode ser maior que a data atual", "Atenção");
        return false;
    }
    return true;
}

std::string camposGrid(bool quartoPar, bool terceiroPar, bool bancoHoras)
{
    std::string codigos;
    if (quartoPar)
        codigos = "E3S3E4S4";
    else if (terceiroPar)
        codigos = "E3S3";
    if (bancoHoras)
        codigos += "BCBD";
    return codigos;
}

std::unique_ptr<TExADOQuery> consultaCamposGrid(TADOConnection& conexao, int32_t idPessoa, TDateTime dtIni,
                                                TDateTime dtFim)
{
    TQueryBuilder builder("pt_espelhoponto");
    builder.setConexaoInterna(&conexao);
    builder.setFields("count(prog_entrada3) pe3, count(prog_entrada4) pe4, count(real_entrada3) re3, "
                      "count(real_saida3) rs3, count(real_entrada4) re4, count(real_saida4) rs4, "
                      "count(bh_qtdCredito) bhc, count(bh_qtdDebito) bhd");
    builder.addWhere("idpessoa = :P0 and dataponto between :P1 and :P2");
    builder.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(DateOf(dtIni)), TFieldType::ftDate);
    builder.setParameter(2, Variant(DateOf(dtFim)), TFieldType::ftDate);
    return builder.CreateQuery(false);
}

std::string camposGridDe(TDataSet& consulta)
{
    consulta.Open();
    auto tem = [&](const char* campo) { return consulta.FieldByName(campo).AsInteger() > 0; };
    return camposGrid(tem("pe4") || tem("re4") || tem("rs4"), tem("pe3") || tem("re3") || tem("rs3"),
                      tem("bhc") || tem("bhd"));
}

int contarAvaliacoesDesempenho(int32_t idAvaliador)
{
    TQueryBuilder builder("avaliacao_matriz_pessoas", "m");
    builder.setFields("count(*) total");
    builder.addLeftJoin("avaliacoes_desempenho", "av", "av.id = m.idavaliacao");
    builder.addWhere("m.idpessoaavaliador = :P0 and av.status = 'I' and av.dataCarregamento is not null "
                     "and m.statusresposta < 3 and av.datalimite >= :P1");
    builder.setParameter(0, Variant(int64_t{idAvaliador}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(DateOf(getDataHoraServidor())), TFieldType::ftDate);
    return static_cast<int>(builder.CreateQuery(true)->FieldByName("total").AsInteger());
}

int contarPesquisaClima(int32_t idPessoa)
{
    TQueryBuilder interna("pesquisas", "pq");
    interna.setFields("pq.id");
    interna.addLeftJoin("pesq_clima_matriz_pessoas", "m", "m.idPesquisa = pq.id");
    interna.addLeftJoin("pesq_clima_anon", "an", "an.idPesquisa = pq.id");
    interna.addWhere("(m.idPessoaAvaliador = :P0 or m.idPessoaAvaliador is null) and (an.idPessoa = :P1 or "
                     "an.idPessoa is null) and (an.statusResposta <= 2 or an.statusResposta is null) and "
                     "(m.statusResposta <= 2 or m.statusResposta is null) and pq.status = 'I' and "
                     "pq.datalimite >= :P2");
    // Anonymous answers a process holds, not written yet, are given: that survey is finished for him.
    interna.addWhere("and not " + sqlRespostasRetidas("pesq_clima_anon", "pq.id", ":P3"));
    interna.setGroupBy("pq.id");
    interna.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    interna.setParameter(1, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    interna.setParameter(2, Variant(DateOf(getDataHoraServidor())), TFieldType::ftDate);
    interna.setParameter(3, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    TQueryBuilder externa(&interna, "t");
    externa.setFields("count(*) total");
    return static_cast<int>(externa.CreateQuery(true)->FieldByName("total").AsInteger());
}

// Team lists.

int selecionarMembrosGestor(TQueryBuilder& membros, TQueryBuilder& consulta, int marcador, int32_t idGestor,
                            int32_t idEquipe, const std::string& campos)
{
    membros.setFields("distinct on (ev.id) " + campos);
    membros.addWhere("ev.idGestor = :P" + std::to_string(marcador) +
                     " and ev.id <> ev.idGestor and ev.inativo <> '1' and ev.tipoPessoa is not null and ev.tipoPessoa "
                     "<> 'C'" +
                     (idEquipe > 0 ? " and ev.idEquipe = :P" + std::to_string(marcador + 1) : std::string()));
    membros.setOrderBy("ev.id, ev.ordemGestor, ev.codEquipe");
    consulta.setParameter(marcador++, Variant(int64_t{idGestor}), TFieldType::ftInteger);
    if (idEquipe > 0)
        consulta.setParameter(marcador++, Variant(int64_t{idEquipe}), TFieldType::ftInteger);
    return marcador;
}

std::unique_ptr<TExADOQuery> putPessoasEquipe(std::vector<std::unique_ptr<TGroupItem>>& items, bool incOpcaoTodos,
                                              const std::string& codDepartamento,
                                              const std::vector<std::string>& tiposEspecificos, int32_t idEquipe,
                                              bool returnQuery)
{
    TUserSession* s = UserSession();
    const TWebUser* gestor = s ? s->getWebUser(aGestor) : nullptr;
    if (!gestor)
        throw EBaseException(mensagemLoginRequerido(aGestor));
    TQueryBuilder membros("equipes_v", "ev");
    TQueryBuilder builder(&membros, "m");
    builder.setFields("id, nome, idEquipe, nomeEquipe");
    int p = selecionarMembrosGestor(membros, builder, 0, gestor->getId(), idEquipe,
                                    "ev.id, ev.nome, ev.idEquipe, ev.nomeEquipe, ev.tipoPessoa, ev.codDepartamento");
    auto param = [&](const Variant& valor, TFieldType tipo) {
        builder.setParameter(p, valor, tipo);
        return ":P" + std::to_string(p++);
    };
    // Each placeholder is bound once: the builder numbers its values by position.
    std::string filtro;
    if (!tiposEspecificos.empty())
    {
        std::string lista;
        for (const std::string& tipo : tiposEspecificos)
            lista += (lista.empty() ? "" : ", ") + param(Variant(tipo), TFieldType::ftString);
        filtro = "tipoPessoa in (" + lista + ")";
    }
    if (!codDepartamento.empty() && codDepartamento != "0")
        filtro += (filtro.empty() ? "" : " and ") + std::string("codDepartamento = ") +
                  param(Variant(codDepartamento), TFieldType::ftString);
    if (!filtro.empty())
        builder.addWhere(filtro);
    builder.setOrderBy(ordemNome("nome"));
    std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);

    items.clear();
    if (incOpcaoTodos)
    {
        const std::string todos = "Todos (" + std::to_string(q->RecordCount()) + ")";
        items.push_back(std::make_unique<TGroupItem>("0", todos, "", true));
    }
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string id = q->FieldByName("id").AsString();
        items.push_back(std::make_unique<TGroupItem>(id, "ID: " + id + " - " + q->FieldByName("nome").AsString(),
                                                     q->FieldByName("idEquipe").AsString()));
    }
    if (!returnQuery)
        q.reset();
    return q;
}

void putPessoasEquipe(TIWDBComboboxGroupRH* combobox, bool incOpcaoTodos, bool incGestor,
                      const std::string& codDepartamento, const std::vector<std::string>& tiposEspecificos,
                      int32_t idEquipe)
{
    combobox->NoSelectionText.clear();
    combobox->AgruparItensSemGrupo = !incGestor;
    std::vector<std::unique_ptr<TGroupItem>> items;
    std::unique_ptr<TExADOQuery> q =
        putPessoasEquipe(items, incOpcaoTodos, codDepartamento, tiposEspecificos, idEquipe, true);
    combobox->Clear();
    if (incGestor)
    {
        const TWebUser* gestor = UserSession()->getWebUser(aGestor);
        const std::string id = std::to_string(gestor->getId());
        combobox->addItem(id, "ID: " + id + " - " + gestor->getNome(), "");
    }
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i == 0 && incOpcaoTodos)
            combobox->addItemTodos(items[i]->getNome());
        else
            combobox->addItem(items[i]->getCodigo(), items[i]->getNome(), items[i]->getCodigoGrupo());
    }
    TGroupOptions& grupos = combobox->GroupOptions();
    grupos.DataSource.DataSet = nullptr;
    grupos.dataSetProprio = std::move(q);
    grupos.DataSource.DataSet = grupos.dataSetProprio.get();
    grupos.FieldName = "nomeEquipe";
    grupos.FieldLink = "idEquipe";
    grupos.OwnDataSet = true;
}

// Badges.

std::string getSpanTipoPessoa(const std::string& tipoPessoa, const std::string& containerClass)
{
    struct Tipo
    {
        char codigo;
        const char *cor, *classe, *simbolo, *dica;
    };
    static const Tipo tipos[] = {
        {'A', "bg-color-orange", "user-badge-autonomo", "Au", "Autônomo"},
        {'D', "bg-color-blueDark", "user-badge-diretor", "Di", "Diretor"},
        {'E', "bg-color-white", "user-badge-estagiario", "Es", "Estagiário"},
        {'F', "bg-color-blue", "user-badge-funcionario", "Fc", "Funcionário"},
        {'G', "bg-color-greenLight", "user-badge-gestor", "Ge", "Gestor"},
        {'P', "bg-color-blueLight", "user-badge-pensionista", "Pe", "Pensionista"},
        {'S', "bg-color-magenta", "user-badge-estatutario", "Se", "Servidor"},
        {'T', "bg-color-yellow", "user-badge-aposentado", "Ap", "Aposentado"},
        {'U', "bg-color-red", "user-badge-funcionario", "<i class=\"fa fa-retweet\"></i>", "Autoavaliação"},
        {'X', "bg-color-orange-strong", "user-badge-funcionario", "Co", "Colaborador"},
    };
    if (tipoPessoa.empty())
        return {};
    for (const Tipo& t : tipos)
        if (t.codigo == tipoPessoa[0])
            return getSpanIconeGrid(t.simbolo, t.classe, t.cor, containerClass + " ", t.dica);
    return {};
}

std::string getSpanIconeGrid(const std::string& iconSymbol, const std::string& iconClass, const std::string& iconColor,
                             const std::string& containerClass, const std::string& toolTip)
{
    return "<a class=\"" + HTMLEncode(containerClass + iconColor + " badge inbox-badge user-badge " + iconClass) +
           "\" rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" data-original-title=\"" +
           HTMLEncode("<h6><b>" + HTMLEncode(toolTip) + "</b></h6>") + "\"><span>" + iconSymbol + "</span></a>";
}

std::string getSimpleIcon(const std::string& iconSymbol, const std::string& toolTip)
{
    return "<a rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" data-original-title=\"" +
           HTMLEncode("<h6><b>" + HTMLEncode(toolTip) + "</b></h6>") + "\"><span>" + iconSymbol + "</span></a>";
}

// Cookies and the automatic login.

namespace
{

// A page of the portal by class name; a page not in this program gives way to the landing page.
TIWAppForm* abrirPagina(const std::string& classe)
{
    TIWAppForm* form = CreateWebForm(TIWFormRegistry::Find(classe) ? classe : std::string("TWebPrincipal"));
    form->Show();
    return form;
}

// The remember-me token the request carries, or "" when the cookie is missing or holds no token.
std::string tokenDoPedido()
{
    const TIWApplication* app = WebApplication();
    if (!app || !app->InRequest())
        return {};
    const std::optional<std::string> valor = app->GetCookieValue(COOKIE_INFO_COLAB);
    const std::string token = valor ? URLDecode(*valor) : std::string();
    return tokenBemFormado(token) ? token : std::string();
}

} // namespace

void criarCookie(const std::string& nome, const std::string& valor, const std::string& path, TDateTime DtExpire,
                 const std::string& dominio)
{
    (void)dominio;
    TIWApplication* app = WebApplication();
    if (!app || !app->InRequest())
        return;
    TIWCookie cookie;
    cookie.name = nome;
    cookie.value = valor;
    cookie.path = path;
    if (DtExpire.value() > 0)
    {
        // TDateTime counts local days from 30/12/1899; the Unix epoch is day 25569 of that count.
        const double segundosLocais = (DtExpire.value() - 25569.0) * 86400.0;
        std::time_t t = static_cast<std::time_t>(segundosLocais);
        std::tm local{};
        gmtime_r(&t, &local);
        local.tm_isdst = -1;
        cookie.expires = std::chrono::system_clock::from_time_t(std::mktime(&local));
    }
    app->SetCookie(cookie);
}

namespace
{

// Issues the person a new remember-me token, revoking the earlier ones, and writes it to the cookie for 60 days.
void gravarNovoTokenManterConectado(int32_t idPessoa)
{
    criarCookie(COOKIE_INFO_COLAB, emitirTokenManterConectado(idPessoa), "/", Now() + DIAS_MANTER_CONECTADO);
}

} // namespace

void criarCookieInfoColab(const std::string& usuario, const std::string& senha)
{
    TUserSession* s = UserSession();
    const TWebUser* colaborador = s ? s->getWebUser(aColaborador) : nullptr;
    if (usuario.empty() || senha.empty() || !colaborador)
    {
        if (const std::string token = tokenDoPedido(); !token.empty())
        {
            // Clearing the cookie must not fail because the token could not be revoked; it expires anyway.
            try
            {
                revogarTokenManterConectado(token);
            }
            catch (const std::exception& e)
            {
                TIWServer::Log(std::string("token de acesso automático não revogado: ") + e.what());
            }
        }
        criarCookie(COOKIE_INFO_COLAB, "none", "/", TDateTime(0.0));
        return;
    }
    gravarNovoTokenManterConectado(colaborador->getId());
}

bool checarCookieInfoColab()
{
    const std::string token = tokenDoPedido();
    if (token.empty())
        return false;
    TUserSession* s = UserSession();
    if (!s)
        return false;
    // A token logs in once: it is taken before the login, so a copy of it sent at the same time opens nothing; the
    // browser gets a new one for its next visit.
    const int32_t idPessoa = gastarTokenManterConectado(token);
    bool entrou = false;
    try
    {
        entrou = idPessoa > 0 && TWebLogin("COL", false).loginPorId(idPessoa);
    }
    catch (...)
    {
        devolverTokenManterConectado(token);
        throw;
    }
    if (entrou)
    {
        gravarNovoTokenManterConectado(idPessoa);
        abrirHomeColaborador();
        return true;
    }
    // A login that did not log in (refused, or held up for a password change) leaves the token as it was.
    if (idPessoa > 0)
        devolverTokenManterConectado(token);
    // A login whose password must be changed stays in the session with the change page shown.
    if (!s->isAcessivel(aColaborador))
        abrirPagina("TWebPortalColaborador");
    return true;
}

std::string loginCookieInfoColab()
{
    const std::string token = tokenDoPedido();
    const int32_t idPessoa = token.empty() ? 0 : pessoaDoTokenManterConectado(token);
    return idPessoa > 0 ? TWebLogin::loginDaPessoa(idPessoa) : std::string();
}

std::string classeHomeColaborador()
{
    const TUserSession* s = UserSession();
    const TAcessoWeb* visao = s ? s->getAcessosColaborador() : nullptr;
    const std::vector<std::string>* validos = visao ? visao->getAcessosValidos() : nullptr;
    return validos && !validos->empty() ? "TWebHomeColaborador" : "TWebHomeGestor";
}

void abrirHomeColaborador()
{
    abrirPagina(classeHomeColaborador());
}

void abrirFormularioSenha(int32_t idColab, const std::string& loginColab, const std::string& mensagem,
                          bool permitirNavegacao)
{
    TIWAppForm* form = CreateWebForm("TWebAlterarSenhaNaoLogado");
    if (auto* troca = dynamic_cast<IFormularioSenha*>(form))
        troca->prepararTroca(idColab, loginColab, permitirNavegacao);
    form->Show();
    UserMessage(mensagem, "Atenção");
    criarCookieInfoColab("", "");
}
