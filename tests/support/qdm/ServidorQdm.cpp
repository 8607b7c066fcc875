/*
 * Answers the portal's REST calls from a JSON fixture held in memory. One HTTP handler turns a
 * request into a TChamadaQdm and a list of JSON inputs, logs it, applies any silence, canned body
 * or delay, and then has responder build the answer. Handlers run on the HTTP library's threads
 * while the test changes settings from its own, so the log, tokens and fixture are shared under
 * fTrava. Started flows and finished tasks are written back into the fixture, so later calls see
 * them. iniciar returns once the listening loop runs; parar releases waiting handlers before it
 * joins that loop.
 */
#include "ServidorQdm.h"

#include "Base64.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <httplib.h>
#include <jpeglib.h>
#include <random>
#include <regex>

using nlohmann::json;
using nlohmann::ordered_json;

namespace
{

// Reads a field as text whatever its JSON type: 7 and "7" both give "7", so fixture ids may be
// written either way. A missing or null field gives "", as does looking into a value that is no
// object.
std::string texto(const json& objeto, const char* nome)
{
    const auto it = objeto.find(nome);
    if (it == objeto.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Sixteen hex digits, an apostrophe and eight more: 25 characters, which fit the buffer with the
// final NUL. The shared generator has no lock of its own; the one caller, responder, runs with
// fTrava held.
std::string novoToken()
{
    static std::mt19937_64 gerador{std::random_device{}()};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx'%08llx", static_cast<unsigned long long>(gerador()),
                  static_cast<unsigned long long>(gerador() & 0xffffffffu));
    return buf;
}

} // namespace

std::string TServidorQdm::decodificar(const std::string& s)
{
    std::string r;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // An escape needs two characters after the "%"; a cut-off one such as "%4" at the end is
        // copied as it stands. A "+" stays a plus, since this decodes paths and not form fields.
        if (s[i] == '%' && i + 2 < s.size())
        {
            r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            r += s[i];
    }
    return r;
}

std::string TServidorQdm::base64(const std::string& dados)
{
    // The leading :: picks the free function from Base64.h; without it this method would call
    // itself.
    return ::base64(dados);
}

TServidorQdm::TServidorQdm(json fixture) : fFixture(std::move(fixture))
{
    fFormaMembros = texto(fFixture, "forma") == "membros";
    // A TZ already in the environment wins. tzset is needed because localtime_r, used by data, is
    // not required to read TZ itself.
    if (!std::getenv("TZ"))
        setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
}

TServidorQdm::~TServidorQdm()
{
    parar();
}

void TServidorQdm::setForma(const std::string& forma)
{
    std::lock_guard lk(fTrava);
    // Any text other than "membros" selects the list shape.
    fFormaMembros = forma == "membros";
}

// Text that isn't a relative date, the empty string included, comes back unchanged, so fixtures
// can mix fixed and relative dates.
std::string TServidorQdm::data(const std::string& valor)
{
    std::smatch m;
    static const std::regex relativa(R"(@([+-]\d+)([dhMn]))");
    if (!std::regex_match(valor, m, relativa))
        return valor;
    const int n = std::stoi(m[1].str());
    std::time_t agora = std::time(nullptr);
    std::tm tm{};
    localtime_r(&agora, &tm);
    // The fields may leave their range here; mktime brings them back. One month added to 31
    // January asks for 31 February and ends in early March.
    switch (m[2].str()[0])
    {
    case 'd':
        tm.tm_mday += n;
        break;
    case 'h':
        tm.tm_hour += n;
        break;
    case 'M':
        tm.tm_mon += n;
        break;
    // The pattern allows just four letters, so this case is "n", the minutes.
    default:
        tm.tm_min += n;
        break;
    }
    // Lets mktime work out daylight saving for the new date; the flag copied from today could move
    // the result by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string TServidorQdm::diagramaJpeg()
{
    const int largura = 240, altura = 80;
    // Starts white: every byte is 255, three bytes per pixel.
    std::vector<unsigned char> rgb(static_cast<size_t>(largura * altura * 3), 255);
    auto ponto = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        const size_t i = static_cast<size_t>((y * largura + x) * 3);
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    };
    for (int caixa = 0; caixa < 3; ++caixa)
    {
        // The boxes start at x = 10, 90 and 170 and are 60 wide, which leaves gaps of 20 for the
        // joining lines; the third ends at 230, inside the 240.
        const int x0 = 10 + caixa * 80;
        for (int y = 25; y < 55; ++y)
            for (int x = x0; x < x0 + 60; ++x)
                ponto(x, y, 51, 122, 183);
        if (caixa < 2)
            for (int x = x0 + 60; x < x0 + 80; ++x)
                ponto(x, 40, 0, 0, 0);
    }
    jpeg_compress_struct c{};
    jpeg_error_mgr erro{};
    // The error handler has to be in place before the compressor is created, because creation
    // itself may report errors. The standard one ends the process on a fatal error.
    c.err = jpeg_std_error(&erro);
    jpeg_create_compress(&c);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    jpeg_mem_dest(&c, &saida, &tamanho);
    c.image_width = largura;
    c.image_height = altura;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what moves this loop on.
    while (c.next_scanline < c.image_height)
    {
        JSAMPROW linha = &rgb[static_cast<size_t>(c.next_scanline) * largura * 3];
        jpeg_write_scanlines(&c, &linha, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The library allocated the buffer and leaves it to the caller, so the bytes are copied before
    // the free. Pointer and size are final only after jpeg_finish_compress.
    std::string r(reinterpret_cast<char*>(saida), tamanho);
    std::free(saida);
    return r;
}

int TServidorQdm::iniciar(int porta)
{
    fServidor = std::make_unique<httplib::Server>();
    // Every path goes to one handler (a pre-routing handler would run before the body is read).
    const auto tratar = [this](const httplib::Request& req, httplib::Response& res) {
        // The browser's script reaches the task form from the portal's pages.
        res.set_header("Access-Control-Allow-Origin", "*");
        if (req.method == "OPTIONS")
        {
            res.set_header("Access-Control-Allow-Methods", "GET, POST");
            res.set_header("Access-Control-Allow-Headers", "Content-Type");
            res.status = 204;
            return;
        }
        // The switches of a test or the demo: "/_controle/expirar", "/_controle/lento/MS", "/_controle/recusar/1|0".
        std::smatch c;
        static const std::regex controle(R"(^/_controle/(expirar|lento|recusar)/?(\d*)$)");
        const std::string alvoControle = req.target;
        // Handled before the call is logged or held, so switches don't show up in chamadas() and
        // still work during a silence.
        if (std::regex_match(alvoControle, c, controle))
        {
            // The number is optional and counts as 0 without one: "/_controle/lento" removes the
            // delay and "/_controle/recusar" ends the refusals.
            const int n = c[2].str().empty() ? 0 : std::stoi(c[2].str());
            if (c[1] == "expirar")
                expirarTokens();
            else if (c[1] == "lento")
                setAtraso(n);
            else
                setRecusar(n != 0);
            res.set_content("ok", "text/plain");
            return;
        }
        TChamadaQdm chamada;
        chamada.verbo = req.method;
        chamada.alvo = req.target;
        chamada.corpo = req.body;
        // When a header is repeated, the last value stays.
        for (const auto& [nome, valor] : req.headers)
            chamada.cabecalhos[nome] = valor;
        // Matched against the undecoded address: the quotes around the method are still %22, and a
        // %2F inside a parameter is not taken for a separator. Addresses that don't fit get a 404
        // and are not logged.
        static const std::regex rota(R"(^/.*datasnap/rest/(\w+)/%22(\w+)%22/(.*)$)");
        std::smatch m;
        // A named copy, because the match results point into this string and are read further
        // down.
        const std::string alvo = req.target;
        if (!std::regex_match(alvo, m, rota))
        {
            res.status = 404;
            return;
        }
        chamada.classe = m[1].str();
        chamada.metodo = m[2].str();
        // The leading plain parameters from the path, then the body's values.
        std::vector<json> entradas;
        const std::string resto = m[3].str();
        size_t i = 0;
        while (i < resto.size())
        {
            const size_t fim = resto.find('/', i);
            const std::string pedaco =
                decodificar(resto.substr(i, fim == std::string::npos ? std::string::npos : fim - i));
            // Path parameters become strings, numbers too; the bare word null becomes a JSON null.
            // "abc/null/7" gives "abc", null and "7".
            entradas.push_back(pedaco == "null" ? json(nullptr) : json(pedaco));
            if (fim == std::string::npos)
                break;
            i = fim + 1;
        }
        if (!req.body.empty())
        {
            // Parsing without exceptions: a malformed body becomes a discarded value, which goes
            // in as one more input and is read as empty text later.
            const json corpo = json::parse(req.body, nullptr, false);
            if (corpo.is_object() && corpo.contains("_parameters") && corpo["_parameters"].is_array())
                for (const json& v : corpo["_parameters"])
                    entradas.push_back(v);
            else
                entradas.push_back(corpo);
        }
        std::string corpoFixo;
        {
            std::unique_lock lk(fTrava);
            // Logged before any waiting, so esperarChamadas can see a call whose answer is still
            // held back.
            fChamadas.push_back(chamada);
            fNovaChamada.notify_all();
            // The wait releases fTrava, so other calls can still be logged and the test can end
            // the silence. fParando lets the handler go when the server stops.
            fFimSilencio.wait(lk, [this] { return !fSilencio || fParando; });
            corpoFixo = fCorpoFixo;
        }
        // A fixed body takes precedence over the long list, and both leave before the delay below.
        if (!corpoFixo.empty())
        {
            res.set_content(corpoFixo, "application/json");
            return;
        }
        if (const size_t longo = fCorpoLongo.load(); longo > 0)
        {
            // "[0,0,0,...]" of that length, in pieces of 64 KiB.
            res.set_content_provider(longo, "application/json",
                                     [longo](size_t inicio, size_t, httplib::DataSink& destino) {
                                         std::string pedaco(std::min<size_t>(65536, longo - inicio), ',');
                                         for (size_t i = 0; i < pedaco.size(); i += 2)
                                             pedaco[i] = '0';
                                         if (inicio == 0)
                                             pedaco[0] = '[';
                                         if (inicio + pedaco.size() == longo)
                                             pedaco.back() = ']';
                                         return destino.write(pedaco.data(), pedaco.size());
                                     });
            return;
        }
        // Slept without fTrava, so a slow answer doesn't hold up other calls or the test.
        if (const int atraso = fAtrasoMs.load(); atraso > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(atraso));
        ordered_json resposta;
        {
            // responder changes tokens, tasks and the id counter, so calls are answered one at a
            // time.
            std::lock_guard lk(fTrava);
            resposta = responder(chamada, entradas);
        }
        res.set_content(ordered_json{{"result", ordered_json::array({resposta})}}.dump(), "application/json");
    };
    fServidor->Get(".*", tratar);
    fServidor->Post(".*", tratar);
    fServidor->Options(".*", tratar);
    // A requested port that is taken becomes -1 and ends in the exception below, before the thread
    // exists.
    fPorta = porta > 0 ? (fServidor->bind_to_port("127.0.0.1", porta) ? porta : -1)
                       : fServidor->bind_to_any_port("127.0.0.1");
    if (fPorta <= 0)
        throw std::runtime_error("a porta do servidor de workflow não está livre");
    fThread = std::thread([this] { fServidor->listen_after_bind(); });
    // Stopping a server that has not started its loop yet would do nothing: the loop must run first.
    while (!fServidor->is_running())
        std::this_thread::yield();
    return fPorta;
}

void TServidorQdm::setCorpoFixo(std::string corpo)
{
    std::lock_guard lk(fTrava);
    fCorpoFixo = std::move(corpo);
}

void TServidorQdm::setSilencio(bool silencio)
{
    {
        // Changed under the lock, so a handler between testing the condition and falling asleep
        // cannot miss the wake-up.
        std::lock_guard lk(fTrava);
        fSilencio = silencio;
    }
    fFimSilencio.notify_all();
}

// Can be called more than once, or without a start; the destructor relies on that.
void TServidorQdm::parar()
{
    {
        std::lock_guard lk(fTrava);
        // Must come before the stop: a handler held by a silence would otherwise keep the server's
        // thread from finishing, and the join would hang.
        fParando = true;
    }
    fFimSilencio.notify_all();
    if (fServidor)
        fServidor->stop();
    if (fThread.joinable())
        fThread.join();
    // Destroyed after the join, since the thread works on this object until it ends.
    fServidor.reset();
    std::lock_guard lk(fTrava);
    // Cleared so that a later iniciar can hold calls in silence again.
    fParando = false;
}

void TServidorQdm::expirarTokens()
{
    std::lock_guard lk(fTrava);
    // Marks the tokens known now; one handed out by a later login is valid. They stay in fTokens
    // so that an expired token can be told from an unknown one.
    for (const auto& [token, usuario] : fTokens)
        fExpirados[token] = true;
}

std::vector<TChamadaQdm> TServidorQdm::chamadas() const
{
    std::lock_guard lk(fTrava);
    return fChamadas;
}

// Kept apart from contar because esperarChamadas counts while it already holds fTrava, which
// cannot be locked twice by one thread.
int TServidorQdm::contarSemTrava(const std::string& metodo) const
{
    return static_cast<int>(
        std::count_if(fChamadas.begin(), fChamadas.end(), [&](const TChamadaQdm& c) { return c.metodo == metodo; }));
}

int TServidorQdm::contar(const std::string& metodo) const
{
    std::lock_guard lk(fTrava);
    return contarSemTrava(metodo);
}

void TServidorQdm::esperarChamadas(const std::string& metodo, int quantas) const
{
    std::unique_lock lk(fTrava);
    // There is no time limit. Calls from before the wait count as well, so clear the log first to
    // wait for new ones.
    fNovaChamada.wait(lk, [&] { return contarSemTrava(metodo) >= quantas; });
}

void TServidorQdm::limparChamadas()
{
    std::lock_guard lk(fTrava);
    fChamadas.clear();
}

std::map<std::string, json> TServidorQdm::finalizadas() const
{
    std::lock_guard lk(fTrava);
    return fFinalizadas;
}

// An empty result means failure, with the code in `falha`: "401" for an unknown token, "503" for
// an expired one. User ids in the fixture therefore must not be empty.
std::string TServidorQdm::usuarioDoToken(const std::string& token, std::string& falha) const
{
    const auto it = fTokens.find(token);
    if (it == fTokens.end())
    {
        falha = "401";
        return {};
    }
    if (fExpirados.count(token))
    {
        falha = "503";
        return {};
    }
    return it->second;
}

// Sends each field as text. Relative dates are worked out at each answer, so they move with the
// clock. An open task carries its expiry and deadline, the other form the date it was finished.
ordered_json TServidorQdm::tarefa(const json& t, bool ativa) const
{
    ordered_json r;
    for (const char* nome : {"id", "assunto", "descricao", "status", "nomeusuario", "nome_def_fluxo",
                             "id_instancia_fluxo", "data_criacao"})
        r[nome] = nome == std::string("data_criacao") ? data(texto(t, nome)) : texto(t, nome);
    if (ativa)
    {
        r["data_expiracao"] = data(texto(t, "data_expiracao"));
        r["data_prazo"] = data(texto(t, "data_prazo"));
    }
    else
        r["data_finalizacao"] = data(texto(t, "data_finalizacao"));
    return r;
}

ordered_json TServidorQdm::responder(const TChamadaQdm& chamada, const std::vector<json>& entradas)
{
    // A missing input, or one that isn't a string, reads as "", so the methods below need no
    // checks on the count.
    auto entrada = [&](size_t i) {
        return i < entradas.size() && entradas[i].is_string() ? entradas[i].get<std::string>() : std::string();
    };
    // Inside the outer "result" array added by the handler, the list shape nests a second "result"
    // array around "sucesso" and "dados"; the members shape puts "sucesso" and "result" side by
    // side.
    auto resposta = [&](bool sucesso, ordered_json dados) {
        if (fFormaMembros)
            return ordered_json{{"sucesso", sucesso}, {"result", std::move(dados)}};
        return ordered_json{
            {"result", ordered_json::array({ordered_json{{"sucesso", sucesso}, {"dados", std::move(dados)}}})}};
    };
    auto recusa = [&](const std::string& codigo, const std::string& motivo) {
        // The code is the key and the message its value, as in {"503": "Token expirado"}.
        return resposta(false, ordered_json{{codigo, motivo}});
    };
    const std::string& metodo = chamada.metodo;
    const bool formulario = metodo == "carregarFormulario" || metodo == "finalizarTarefa";
    if (fRecusar && !formulario)
        return recusa("erro", "Serviço indisponível");

    if (metodo == "loginUsuario")
    {
        // The one method that works without a token. The test for an empty address keeps a fixture
        // user without an "email" from matching an empty login. Each login adds a token, and
        // earlier ones stay valid.
        for (const json& u : fFixture.value("usuarios", json::array()))
            if (texto(u, "email") == entrada(0) && texto(u, "senha") == entrada(1) && !entrada(0).empty())
            {
                const std::string token = novoToken();
                fTokens[token] = texto(u, "id");
                return resposta(true, ordered_json{{"token", token}, {"id", texto(u, "id")}});
            }
        return recusa("erro", "Usuário ou senha inválidos");
    }

    std::string falha;
    // From here on the first input must be a valid token, even for a method that doesn't exist.
    const std::string usuario = usuarioDoToken(entrada(0), falha);
    if (usuario.empty())
        return recusa(falha, falha == "503" ? "Token expirado" : "Token inválido");
    json eu;
    for (const json& u : fFixture.value("usuarios", json::array()))
        if (texto(u, "id") == usuario)
            eu = u;
    const std::string grupo = texto(eu, "grupo");
    // A task belongs to a user or to a group, written "G" plus the group id: a user in group "3"
    // also owns the tasks of "G3".
    auto minha = [&](const json& t) {
        const std::string dono = texto(t, "usuario");
        return dono == usuario || (!grupo.empty() && dono == "G" + grupo);
    };
    // A reference into the fixture, so tasks added or changed below last beyond this call.
    // Anything that isn't a list is replaced by an empty one.
    json& tarefas = fFixture["tarefas"];
    if (!tarefas.is_array())
        tarefas = json::array();

    if (metodo == "isAlive")
        return resposta(true, ordered_json{{"ativo", "S"}});
    if (metodo == "carregarDadosUsuario")
        return resposta(true, ordered_json{{"ID", usuario}, {"NOME", texto(eu, "nome")}, {"IDGRUPO", grupo}});
    if (metodo == "listarTarefasAtivas")
    {
        ordered_json lista = ordered_json::array();
        // Open means without a finishing date, whatever "status" says.
        for (const json& t : tarefas)
            if (minha(t) && texto(t, "data_finalizacao").empty())
                lista.push_back(tarefa(t, true));
        return resposta(true, lista);
    }
    if (metodo == "listarTarefasInstancias")
    {
        ordered_json lista = ordered_json::array();
        // Chosen by who asked for the task, not by who has to do it; open and finished ones are
        // both listed.
        for (const json& t : tarefas)
            if (texto(t, "solicitante") == usuario)
                lista.push_back(tarefa(t, false));
        return resposta(true, lista);
    }
    if (metodo == "listarFluxosDefinicoes")
    {
        ordered_json lista = ordered_json::array();
        for (const json& f : fFixture.value("fluxos", json::array()))
            if (texto(f, "status").empty() || texto(f, "status") == "A")
                lista.push_back(ordered_json{
                    {"id", texto(f, "id")}, {"nome", texto(f, "nome")}, {"descricao", texto(f, "descricao")}});
        return resposta(true, lista);
    }
    if (metodo == "getImgFluxoDefinicao")
    {
        for (const json& f : fFixture.value("fluxos", json::array()))
            if (texto(f, "id") == entrada(1))
                return resposta(true,
                                ordered_json{{"nome_fluxo", texto(f, "nome")}, {"imagem", base64(diagramaJpeg())}});
        return recusa("erro", "Fluxo não encontrado");
    }
    if (metodo == "getImgFluxoInstancia")
    {
        // Instances have no list of their own; one exists when some task names it. The picture is
        // the same for every flow and instance.
        for (const json& t : tarefas)
            if (texto(t, "id_instancia_fluxo") == entrada(1))
                return resposta(true, ordered_json{{"imagem", base64(diagramaJpeg())}});
        return recusa("erro", "Instância não encontrada");
    }
    if (metodo == "instanciarFluxo")
    {
        for (const json& f : fFixture.value("fluxos", json::array()))
            if (texto(f, "id") == entrada(1))
            {
                // Task and instance draw from one counter, so their ids never coincide. From 900,
                // the first flow started gives task 901 and instance 902.
                const std::string idTarefa = std::to_string(++fProximoId);
                const std::string instancia = std::to_string(++fProximoId);
                std::string dono = texto(f, "primeiro");
                // Without a first owner in the flow, the task goes to the user who started it.
                if (dono.empty())
                    dono = usuario;
                tarefas.push_back(
                    json{{"id", idTarefa},
                         {"usuario", dono},
                         {"solicitante", usuario},
                         {"assunto", texto(f, "assunto").empty() ? texto(f, "nome") : texto(f, "assunto")},
                         {"descricao", texto(f, "descricao")},
                         {"status", "Em andamento"},
                         {"nomeusuario", texto(eu, "nome")},
                         {"nome_def_fluxo", texto(f, "nome")},
                         {"id_instancia_fluxo", instancia},
                         {"data_criacao", data("@+0n")},
                         {"data_expiracao", data("@+5d")},
                         {"data_prazo", data("@+10d")},
                         {"data_finalizacao", ""}});
                return resposta(true,
                                ordered_json{{"id_usuario_instancia_tarefa", dono}, {"id_instancia_tarefa", idTarefa}});
            }
        return recusa("erro", "Fluxo não encontrado");
    }
    if (formulario)
    {
        for (json& t : tarefas)
            if (texto(t, "id") == entrada(1) && minha(t) && texto(t, "data_finalizacao").empty())
            {
                if (metodo == "carregarFormulario")
                    return resposta(true, ordered_json{{"titulo", texto(t, "assunto")},
                                                       {"campos", fFixture.value("formulario", json::array())}});
                // This takes the task off the active list on the next call.
                t["data_finalizacao"] = data("@+0n");
                t["status"] = "Finalizada";
                // The third input holds the form's values; a call without it is recorded as null.
                fFinalizadas[texto(t, "id")] = entradas.size() > 2 ? entradas[2] : json(nullptr);
                return resposta(true, ordered_json{{"id", texto(t, "id")}});
            }
        return recusa("erro", "Tarefa não encontrada");
    }
    return recusa("erro", "Método desconhecido");
}
