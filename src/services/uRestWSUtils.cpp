#include "uRestWSUtils.h"

#include "DataDigitada.h"
#include "DataIso.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "HttpCliente.h"
#include "TStrings.h"
#include "Texto.h"
#include "wDebugPortal.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace
{

// How the server declares a method's input parameters, position by position: 'T' a plain value that travels in the
// address, 'J' a JSON value that travels in the body (with every later one).
struct TAssinatura
{
    const char* classe;
    const char* metodo;
    const char* entradas;
};

// The login's password rides in the body, never in an address that proxies and access logs keep.
const TAssinatura kAssinaturas[] = {
    {"TsrvApiBasica", "loginUsuario", "TJJJ"},
    {"TsrvApiBasica", "isAlive", "T"},
    {"TsrvApiUsuariosGrupos", "carregarDadosUsuario", "TT"},
    {"TsrvApiTarefas", "listarTarefasAtivas", "TTTJJ"},
    {"TsrvApiTarefas", "listarTarefasInstancias", "TTTTJJJ"},
    {"TsrvApiFluxos", "listarFluxosDefinicoes", "TTTTTJ"},
    {"TsrvApiFluxos", "getImgFluxoDefinicao", "TT"},
    {"TsrvApiFluxos", "getImgFluxoInstancia", "TT"},
    {"TsrvApiFluxos", "instanciarFluxo", "TTTJ"},
};

const char* const MSG_RESPOSTA = "O KV9 Workflow respondeu de forma inesperada.";

void registrarFalha(const std::string& classe, const std::string& metodo, const std::string& motivo)
{
    getDebug().log(dpQDM, "TRestWS.doRequest " + classe + "." + metodo + ": " + motivo);
}

// The value a parameter has in the address: its text, its flag, another JSON value's text, or "null".
std::string textoParametro(const TParamRest* p)
{
    if (!p)
        return "null";
    if (const TJson* j = p->getJsonValue())
        return j->is_boolean() ? (j->get<bool>() ? "true" : "false") : j->dump();
    return p->getStringValue().empty() ? "null" : p->getStringValue();
}

// The value a parameter has in the body.
TJson jsonParametro(const TParamRest* p)
{
    if (!p)
        return nullptr;
    if (const TJson* j = p->getJsonValue())
        return *j;
    return p->getStringValue().empty() ? TJson(nullptr) : TJson(p->getStringValue());
}

// The server's answers nest a few levels (the result, its rows, a row's sub-lists); a deeper one is refused before it
// is read, since copying it and reading its rows recurse once per level.
constexpr int kProfundidadeMaximaResposta = 64;

// Whether the text opens more arrays and objects one inside another than the limit (what is inside strings aside).
// Counted in one pass before the parse, so that the parse is the library's plain one, without a callback per value.
bool aninhadaDemais(std::string_view texto)
{
    int nivel = 0;
    bool emTexto = false, escapado = false;
    for (const char c : texto)
    {
        if (emTexto)
        {
            if (escapado)
                escapado = false;
            else if (c == '\\')
                escapado = true;
            else if (c == '"')
                emTexto = false;
        }
        else if (c == '"')
            emTexto = true;
        else if (c == '[' || c == '{')
        {
            if (++nivel > kProfundidadeMaximaResposta)
                return true;
        }
        else if (c == ']' || c == '}')
            --nivel;
    }
    return false;
}

// The answer's JSON; a body that is not JSON is a discarded value, as the caller checks.
TJson lerRespostaJson(const std::string& corpo)
{
    if (aninhadaDemais(corpo))
        throw EHttpFalha(MSG_RESPOSTA);
    try
    {
        return TJson::parse(corpo);
    }
    catch (const TJson::exception&)
    {
        return TJson(TJson::value_t::discarded);
    }
}

// One back-off for every session of the process: a server that could not be reached, did not answer in time or
// answered too much is asked by no one for ESPERA_FALHA, each call failing at once with the reason of the failure;
// then one call tries it while the others still fail at once, and its answer ends the wait for all.
// A call under a deadline of its own (TPrazoHttp, as the menu's badge) that the deadline ended tells only that the
// server is slower than that deadline: the other calls under a deadline skip it the same way, while the calls without
// one still ask it with the client's whole time-out.
class TEsperaServidores
{
public:
    // Whether a call may go to the server; when not, `motivo` is why the last call failed.
    bool podeChamar(const std::string& servidor, bool comPrazo, std::string& motivo)
    {
        std::lock_guard trava(fTrava);
        const auto it = fEstados.find(servidor);
        if (it == fEstados.end())
            return true;
        TEstado& e = it->second;
        const auto agora = std::chrono::steady_clock::now();
        const auto esperando = [&](const std::optional<TEspera>& w) {
            if (!w || (agora >= w->ate && !w->sondando))
                return false;
            motivo = w->motivo;
            return true;
        };
        if (esperando(e.falha) || (comPrazo && esperando(e.lenta)))
            return false;
        // This call tries the server for every wait that has run out.
        if (e.falha)
            e.falha->sondando = true;
        if (comPrazo && e.lenta)
            e.lenta->sondando = true;
        return true;
    }
    void respondeu(const std::string& servidor)
    {
        std::lock_guard trava(fTrava);
        fEstados.erase(servidor);
    }
    void falhou(const std::string& servidor, const std::string& motivo)
    {
        std::lock_guard trava(fTrava);
        // The failure's wait holds every call, those under a deadline too.
        fEstados[servidor] = {TEspera{std::chrono::steady_clock::now() + TRestWS::ESPERA_FALHA, false, motivo}, {}};
    }
    // A call ended by its own deadline: the calls under one wait; a plain failure it was trying is tried again by the
    // next call without a deadline.
    void passouDoPrazo(const std::string& servidor, const std::string& motivo)
    {
        std::lock_guard trava(fTrava);
        TEstado& e = fEstados[servidor];
        e.lenta = TEspera{std::chrono::steady_clock::now() + TRestWS::ESPERA_FALHA, false, motivo};
        if (e.falha)
            e.falha->sondando = false;
    }
    void esquecer()
    {
        std::lock_guard trava(fTrava);
        fEstados.clear();
    }

private:
    struct TEspera
    {
        std::chrono::steady_clock::time_point ate;
        bool sondando = false;
        std::string motivo;
    };
    struct TEstado
    {
        std::optional<TEspera> falha; // for every call
        std::optional<TEspera> lenta; // for the calls under a deadline
    };
    std::mutex fTrava;
    std::map<std::string, TEstado> fEstados;
};

TEsperaServidores& esperaServidores()
{
    static TEsperaServidores espera;
    return espera;
}

int linhaDoValor(const std::string& nome, const std::string& texto)
{
    return std::max<int>(250, static_cast<int>(std::max(nome.size(), texto.size())));
}

} // namespace

std::string textoValorJson(const TJson& valor)
{
    if (valor.is_string())
        return valor.get<std::string>();
    if (valor.is_number_unsigned())
        return std::to_string(valor.get<uint64_t>());
    if (valor.is_number_integer())
        return std::to_string(valor.get<int64_t>());
    if (valor.is_number_float())
        return FloatToStr(valor.get<double>());
    return {};
}

TDateTime lerDataWorkflow(const std::string& texto)
{
    const std::string t = Trim(texto);
    if (const TDataIsoLida lida = LerDataIso(t); lida.lidos > 0)
        return lida.lidos == t.size() ? lida.valor : TDateTime(0.0);
    // The server's Brazilian form: "dd/mm/yyyy", or with a blank and "hh:mm[:ss]" of the same day.
    const TDataDigitada data = lerDataDigitada(std::string_view(t).substr(0, 10));
    if (!data.valida())
        return TDateTime(0.0);
    double hora = 0;
    if (t.size() > 10)
    {
        std::size_t pos = 11;
        if (t[10] != ' ' || !LerHoraIso(t, pos, hora) || pos != t.size() || hora >= 1.0)
            return TDateTime(0.0);
    }
    return TDateTime(data.data.value() + hora);
}

// --- TRestWS ---

TRestWS::TRestWS() = default;

std::unique_ptr<TRestWS> TRestWS::CreateQdm(const std::string& namespace_, const std::string& classeName)
{
    auto ws = std::make_unique<TRestWS>();
    std::string ns = namespace_;
    if (ns.find("QDMWS.dll") == std::string::npos)
        ns += (!ns.empty() && ns.back() == '/') ? "QDMWS.dll" : "/QDMWS.dll";
    ws->fClass = classeName;
    if (ns.empty() || ns.back() != '/')
        ns += "/";
    ws->fNamespace = ns;
    ws->fContexto = "datasnap/";
    return ws;
}

std::unique_ptr<TRestWS> TRestWS::CreateTuvex(const std::string& namespace_)
{
    auto ws = std::make_unique<TRestWS>();
    std::string ns = namespace_;
    if (ns.find("KV9APIV2.dll") == std::string::npos)
        ns += (!ns.empty() && ns.back() == '/') ? "KV9APIV2.dll" : "/KV9APIV2.dll";
    if (ns.empty() || ns.back() != '/')
        ns += "/";
    ws->fNamespace = ns;
    ws->fClass = "comum";
    ws->fContexto = "app/";
    return ws;
}

void TRestWS::adicionar(int indice, TParamRest param)
{
    if (fParams.count(indice))
        throw EBaseException("O parâmetro " + std::to_string(indice) + " já foi adicionado");
    fParams.emplace(indice, std::move(param));
}

void TRestWS::addParametro(int indice, const std::string& valor)
{
    adicionar(indice, TParamRest(valor, std::nullopt));
}

void TRestWS::addParametroJson(int indice, const TJson& valor)
{
    adicionar(indice, TParamRest({}, valor));
}

void TRestWS::addParametroBoolean(int indice, bool valor)
{
    adicionar(indice, TParamRest({}, TJson(valor)));
}

void TRestWS::setProxy(const std::string& servidor, const std::string& usuario, const std::string& senha, int porta)
{
    fProxyServidor = servidor;
    fProxyUsuario = usuario;
    fProxySenha = senha;
    fProxyPorta = porta;
}

TEnderecoHttp TRestWS::destino() const
{
    TEnderecoHttp e = lerEnderecoHttp(Trim(fNamespace));
    if (fPorta > 0)
        e.porta = fPorta;
    // The path's pieces that are not empty, joined by "/".
    std::string caminho;
    size_t i = 0;
    while (i <= e.caminho.size())
    {
        const size_t fim = std::min(e.caminho.find('/', i), e.caminho.size());
        if (fim > i)
            caminho += "/" + e.caminho.substr(i, fim - i);
        i = fim + 1;
    }
    e.caminho = caminho;
    return e;
}

std::unique_ptr<TJson> TRestWS::doRequest(const std::string& requestType)
{
    TEnderecoHttp e = destino();

    std::string entradas;
    const auto assinatura = std::find_if(std::begin(kAssinaturas), std::end(kAssinaturas), [&](const TAssinatura& a) {
        return fClass == a.classe && fMethod == a.metodo;
    });
    if (assinatura != std::end(kAssinaturas))
        entradas = assinatura->entradas;
    else
    {
        // A method outside the table: every position up to the last one given, plain until the first JSON value.
        bool json = false;
        const int ultima = fParams.empty() ? -1 : fParams.rbegin()->first;
        for (int i = 0; i <= ultima; ++i)
        {
            const auto it = fParams.find(i);
            json =
                json || (it != fParams.end() && it->second.getJsonValue() && !it->second.getJsonValue()->is_boolean());
            entradas += json ? 'J' : 'T';
        }
    }

    auto param = [&](int i) -> const TParamRest* {
        const auto it = fParams.find(i);
        return it == fParams.end() ? nullptr : &it->second;
    };
    std::string caminho = e.caminho + "/" + fContexto + "rest/" + fClass + "/%22" + fMethod + "%22/";
    TJson corpo = TJson::array();
    for (int i = 0; i < static_cast<int>(entradas.size()); ++i)
    {
        if (entradas[static_cast<size_t>(i)] == 'T' && corpo.empty())
            caminho += codificarUrl(textoParametro(param(i))) + "/";
        else
            corpo.push_back(jsonParametro(param(i)));
    }
    e.caminho = caminho;

    TRequisicaoHttp req;
    req.metodo = requestType;
    req.url = montarEnderecoHttp(e);
    if (corpo.size() == 1)
        req.corpo = corpo[0].dump();
    else if (!corpo.empty())
        req.corpo = TJson{{"_parameters", corpo}}.dump();
    req.cabecalhos = {{"Accept", "application/JSON"},
                      {"Content-Type", "text/plain;charset=UTF-8"},
                      {"If-Modified-Since", "Mon, 1 Oct 1990 05:00:00 GMT"},
                      {"Connection", "Keep-Alive"}};
    req.timeoutConexaoMs = TIMEOUT_CONEXAO_MS;
    req.timeoutMs = TIMEOUT_CHAMADA_MS;

    const std::string servidor = e.host + ":" + std::to_string(e.porta);
    std::string motivo;
    if (!esperaServidores().podeChamar(servidor, TPrazoHttp::ativo(), motivo))
        throw EHttpFalha("Não foi possível conectar ao KV9 Workflow: " + motivo);
    TRespostaHttp resposta;
    try
    {
        resposta = executarHttp(req);
    }
    catch (const EHttpFalha& ex)
    {
        if (const auto* tempo = dynamic_cast<const EHttpTempoEsgotado*>(&ex); tempo && tempo->peloPrazo())
            esperaServidores().passouDoPrazo(servidor, ex.what());
        else
            esperaServidores().falhou(servidor, ex.what());
        registrarFalha(fClass, fMethod, ex.what());
        throw EHttpFalha("Não foi possível conectar ao KV9 Workflow: " + std::string(ex.what()));
    }
    esperaServidores().respondeu(servidor);
    if (resposta.status != 200)
    {
        registrarFalha(fClass, fMethod, "HTTP " + std::to_string(resposta.status));
        throw EHttpFalha("O KV9 Workflow recusou a chamada (HTTP " + std::to_string(resposta.status) + ").");
    }
    TJson lido;
    try
    {
        lido = lerRespostaJson(resposta.corpo);
    }
    catch (const EHttpFalha&)
    {
        registrarFalha(fClass, fMethod, "HTTP 200 aninhado profundo demais");
        throw;
    }
    TJson* resultado = nullptr;
    if (lido.is_object())
        if (const auto it = lido.find("result"); it != lido.end() && it->is_array() && !it->empty())
            resultado = &it->back();
    if (!resultado || !resultado->is_object())
    {
        registrarFalha(fClass, fMethod, "HTTP 200 sem o objeto de retorno");
        throw EHttpFalha(MSG_RESPOSTA);
    }
    // Taken out of the answer read, not copied: a list of tasks is most of it.
    return std::make_unique<TJson>(std::move(*resultado));
}

void TRestWS::esquecerFalhas()
{
    esperaServidores().esquecer();
}

std::unique_ptr<TJson> TRestWS::doGet()
{
    std::string url = fNamespace;
    if (!fContexto.empty())
        url += fContexto + "rest/";
    if (!fClass.empty())
        url += fClass + "/";
    if (!fMethod.empty())
        url += fMethod + "/";
    for (const auto& [indice, p] : fParams)
        if (!p.getJsonValue())
            url += codificarUrl(p.getStringValue()) + "/";
    TRequisicaoHttp req;
    req.metodo = "GET";
    req.url = url;
    req.cabecalhos = {{"Content-Type", "application/json; charset=utf-8"}, {"Connection", "Keep-Alive"}};
    if (!fProxyServidor.empty())
    {
        req.proxy = fProxyServidor + ":" + std::to_string(fProxyPorta);
        req.proxyUsuario = fProxyUsuario;
        req.proxySenha = fProxySenha;
    }
    req.timeoutConexaoMs = TIMEOUT_CONEXAO_MS;
    req.timeoutMs = TIMEOUT_CHAMADA_MS;
    const TRespostaHttp resposta = executarHttp(req);
    TJson lido = lerRespostaJson(resposta.corpo);
    if (!lido.is_object())
        throw EHttpFalha(MSG_RESPOSTA);
    return std::make_unique<TJson>(std::move(lido));
}

bool TRestWS::validarMetodo()
{
    const std::unique_ptr<TJson> r = doGet();
    return !r->empty() && r->begin().key() == "return";
}

// --- TResultQDM ---

TResultQDM::~TResultQDM() = default;

bool TResultQDM::getReturn() const
{
    if (!fJSONResult.is_object() || fJSONResult.empty())
        return false;
    const TJson& v = fJSONResult.begin().value();
    if (v.is_array())
    {
        if (v.empty() || !v[0].is_object() || v[0].empty())
            return false;
        const TJson& flag = v[0].begin().value();
        return (flag.is_boolean() && flag.get<bool>()) || (flag.is_string() && flag.get<std::string>() == "true");
    }
    if (v.is_boolean())
        return v.get<bool>();
    return v.is_object();
}

std::optional<TParJson> TResultQDM::getResult() const
{
    if (!fJSONResult.is_object())
        return std::nullopt;
    if (fJSONResult.size() == 1 && fJSONResult.begin().key() == "result")
    {
        const TJson& v = fJSONResult.begin().value();
        if (v.is_array() && !v.empty() && v[0].is_object() && v[0].size() >= 2)
        {
            const auto segundo = std::next(v[0].begin());
            return TParJson{segundo.key(), &segundo.value()};
        }
        return std::nullopt;
    }
    if (fJSONResult.size() >= 2)
        if (const auto it = fJSONResult.find("result"); it != fJSONResult.end() && (it->is_array() || it->is_object()))
            return TParJson{"result", &*it};
    return std::nullopt;
}

std::string TResultQDM::getStringResult() const
{
    const std::optional<TParJson> par = getResult();
    if (!par)
        return {};
    auto membros = [](const TJson& objeto) {
        std::string r;
        if (objeto.is_object())
            for (const auto& [nome, valor] : objeto.items())
                r += nome + " : " + textoValorJson(valor) + "\r";
        return r;
    };
    const TJson& v = *par->valor;
    if (v.is_object())
        return membros(v);
    if (v.is_array())
    {
        std::string r;
        for (const TJson& elemento : v)
            r += membros(elemento) + "\r\r";
        return r;
    }
    return v.dump();
}

std::string TResultQDM::getStringResult(const std::string& campo) const
{
    const std::optional<TParJson> par = getResult();
    if (!par)
        return {};
    const TJson* objeto = par->valor;
    if (objeto->is_array())
        objeto = objeto->empty() ? nullptr : &(*objeto)[0];
    if (!objeto || !objeto->is_object())
        return {};
    const auto it = objeto->find(campo);
    return it == objeto->end() ? std::string() : textoValorJson(*it);
}

std::unique_ptr<TDataSet> TResultQDM::getDataSetResult(const TParJson* jsPair, bool addRegPadrao)
{
    auto ds = std::make_unique<TDataSet>();
    const std::optional<TParJson> par = jsPair ? std::optional<TParJson>(*jsPair) : getResult();
    if (!par || !par->valor)
        ds->CreateDataSet();
    else
        preencher(*ds, *par->valor, addRegPadrao, 0);
    ds->First();
    return ds;
}

void TResultQDM::preencher(TDataSet& ds, const TJson& valor, bool addRegPadrao, int idRestReg)
{
    auto campos = [&](const TJson& primeiro) {
        if (addRegPadrao)
            ds.addFieldDef("idRestReg", TFieldType::ftInteger);
        for (const auto& [nome, v] : primeiro.items())
            ds.addFieldDef(nome, TFieldType::ftString, linhaDoValor({}, textoValorJson(v)));
        ds.CreateDataSet();
    };
    auto linha = [&](const TJson& elemento, int numero) {
        ds.Append();
        if (addRegPadrao)
            ds.FieldByName("idRestReg").setAsInteger(idRestReg > 0 ? idRestReg : numero);
        for (const auto& [nome, v] : elemento.items())
        {
            if (v.is_array())
            {
                // Only a member named in upper case is found again under its upper-cased name.
                const std::string maiusculo = UpperCase(nome);
                if (const auto it = elemento.find(maiusculo); it != elemento.end() && it->is_array())
                    guardarSubConsulta(maiusculo, *it, numero);
                continue;
            }
            TField& f = ds.FieldByName(nome);
            std::string texto = textoValorJson(v);
            if (static_cast<int>(texto.size()) > f.Size())
                texto.resize(static_cast<size_t>(f.Size()));
            f.setAsString(texto);
        }
        ds.Post();
    };

    if (valor.is_object())
    {
        campos(valor);
        linha(valor, 1);
    }
    else if (valor.is_array() && (valor.empty() || valor[0].is_object()))
    {
        if (valor.empty())
        {
            ds.CreateDataSet();
            return;
        }
        campos(valor[0]);
        int numero = 0;
        for (const TJson& elemento : valor)
            if (elemento.is_object())
                linha(elemento, ++numero);
    }
    else
    {
        const std::string texto = valor.dump();
        ds.addFieldDef("result", TFieldType::ftString, static_cast<int>(texto.size()) + 5);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("result").setAsString(texto);
        ds.Post();
    }
}

void TResultQDM::guardarSubConsulta(const std::string& nome, const TJson& valor, int linha)
{
    auto novo = std::make_unique<TDataSet>();
    preencher(*novo, valor, true, linha);
    const auto it = fSubConsultas.find(nome);
    if (it == fSubConsultas.end() || it->second->FieldCount() == 0)
    {
        novo->First();
        fSubConsultas[nome] = std::move(novo);
        return;
    }
    TDataSet& alvo = *it->second;
    const int n = std::min(alvo.FieldCount(), novo->FieldCount());
    for (novo->First(); !novo->Eof(); novo->Next())
    {
        alvo.Append();
        for (int i = 0; i < n; ++i)
            alvo.Fields(i).setValue(novo->Fields(i).Value());
        alvo.Post();
    }
    alvo.First();
}

TDataSet* TResultQDM::getSubConsulta(const std::string& nomeCampo) const
{
    const auto it = fSubConsultas.find(UpperCase(nomeCampo));
    return it == fSubConsultas.end() ? nullptr : it->second.get();
}

std::vector<TCamposWS> TResultQDM::getListResult() const
{
    std::vector<TCamposWS> lista;
    const std::optional<TParJson> par = getResult();
    if (!par)
        return lista;
    auto campos = [](const TJson& objeto) {
        TCamposWS c;
        for (const auto& [nome, v] : objeto.items())
            c.push_back({nome, v.is_array() ? "<sub_consulta>" : textoValorJson(v)});
        return c;
    };
    if (par->valor->is_object())
        lista.push_back(campos(*par->valor));
    else if (par->valor->is_array())
        for (const TJson& elemento : *par->valor)
            if (elemento.is_object())
                lista.push_back(campos(elemento));
    return lista;
}

void TResultQDM::getResultErro(TStrings& lista) const
{
    if (!fJSONResult.is_object() || fJSONResult.size() != 1 || fJSONResult.begin().key() != "result")
        return;
    const TJson& v = fJSONResult.begin().value();
    if (!v.is_array() || v.empty() || !v[0].is_object() || v[0].size() < 3)
        return;
    const std::string texto = std::next(v[0].begin(), 2).value().dump();
    std::vector<std::string> pedacos;
    size_t i = 0;
    while (true)
    {
        const size_t fim = texto.find(',', i);
        pedacos.push_back(texto.substr(i, fim == std::string::npos ? std::string::npos : fim - i));
        if (fim == std::string::npos)
            break;
        i = fim + 1;
    }
    auto limpo = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
        if (const size_t p = s.find('['); p != std::string::npos)
            s.erase(p, 1);
        return s;
    };
    for (size_t k = 0; k < pedacos.size(); k += 3)
        lista.Add(limpo(pedacos[k]) + " : " + (k + 1 < pedacos.size() ? limpo(pedacos[k + 1]) : std::string()));
}
