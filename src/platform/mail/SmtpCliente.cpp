#include "SmtpCliente.h"

#include "Base64.h"
#include "Texto.h"

#include <array>
#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>

namespace
{

bool controle(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool asciiImprimivel(std::string_view s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Byte length of the UTF-8 sequence that starts with `c` (1 for anything that does not start a sequence), so that an
// encoded word never splits a character.
std::size_t tamanhoSequencia(unsigned char c)
{
    if (c >= 0xF0)
        return 4;
    if (c >= 0xE0)
        return 3;
    if (c >= 0xC0)
        return 2;
    return 1;
}

std::string removerAspas(std::string s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

// A mailbox keeps none of the characters that would let it end its angle brackets or its line.
std::string limparCaixaPostal(std::string_view s)
{
    std::string r;
    for (unsigned char c : s)
        if (!controle(c) && c != ' ' && c != '<' && c != '>' && c != '"' && c != ',')
            r += static_cast<char>(c);
    return r;
}

std::string nomeParaCabecalho(const std::string& nome)
{
    if (!asciiImprimivel(nome) || nome.find("=?") != std::string::npos)
        return codificarCabecalho(nome);
    std::string r = "\"";
    for (char c : nome)
    {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "\"";
}

std::string formatarEndereco(const TEnderecoEmail& e)
{
    if (e.nome.empty())
        return e.endereco;
    return nomeParaCabecalho(e.nome) + " <" + e.endereco + ">";
}

std::string linhaEnderecos(const std::vector<TEnderecoEmail>& lista)
{
    std::string r;
    for (const auto& e : lista)
    {
        if (!r.empty())
            r += ",\r\n ";
        r += formatarEndereco(e);
    }
    return r;
}

// Text in canonical form: every line ends with CRLF, whatever the editor that typed it used.
std::string comCrlf(std::string_view s)
{
    std::string r;
    r.reserve(s.size() + s.size() / 40);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '\r')
        {
            r += "\r\n";
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        }
        else if (s[i] == '\n')
            r += "\r\n";
        else
            r += s[i];
    }
    return r;
}

std::string tipoConteudo(const std::filesystem::path& arquivo)
{
    static const std::array<std::pair<const char*, const char*>, 12> tipos{{
        {".pdf", "application/pdf"},
        {".txt", "text/plain"},
        {".csv", "text/csv"},
        {".htm", "text/html"},
        {".html", "text/html"},
        {".xml", "application/xml"},
        {".zip", "application/zip"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".json", "application/json"},
    }};
    const std::string ext = LowerCase(arquivo.extension().string());
    for (const auto& [e, t] : tipos)
        if (ext == e)
            return t;
    return "application/octet-stream";
}

std::string parametroNomeArquivo(const std::string& nome)
{
    const std::string limpo = semQuebras(nome);
    if (asciiImprimivel(limpo) && limpo.find_first_of("\"\\") == std::string::npos &&
        limpo.find("=?") == std::string::npos)
        return "\"" + limpo + "\"";
    return "\"" + codificarCabecalho(limpo) + "\"";
}

std::string lerArquivo(const std::filesystem::path& arquivo)
{
    std::ifstream in(arquivo, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(arquivo, ec))
        throw EEnvioEmail("Não foi possível ler o anexo \"" + arquivo.string() + "\".");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string hexAleatorio(int bytes)
{
    static thread_local std::mt19937_64 gerador{std::random_device{}()};
    static const char* digitos = "0123456789abcdef";
    std::string r;
    for (int i = 0; i < bytes; ++i)
    {
        const auto v = static_cast<unsigned>(gerador() & 0xFF);
        r += digitos[v >> 4];
        r += digitos[v & 0xF];
    }
    return r;
}

std::string dataRfc5322()
{
    const std::time_t agora = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&agora, &tm);
    static const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", dias[tm.tm_wday], tm.tm_mday,
                  meses[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void iniciarCurl()
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TLeitura
{
    const std::string* dados;
    std::size_t posicao = 0;
};

std::size_t lerParaCurl(char* destino, std::size_t tamanho, std::size_t n, void* usuario)
{
    auto* l = static_cast<TLeitura*>(usuario);
    const std::size_t resta = l->dados->size() - l->posicao;
    const std::size_t k = std::min(resta, tamanho * n);
    std::memcpy(destino, l->dados->data() + l->posicao, k);
    l->posicao += k;
    return k;
}

struct TLiberaCurl
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TLiberaLista
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

std::string semQuebras(std::string_view valor)
{
    std::string r(valor);
    for (char& c : r)
        if (controle(static_cast<unsigned char>(c)))
            c = ' ';
    return r;
}

std::vector<TEnderecoEmail> separarEnderecos(std::string_view lista)
{
    std::vector<TEnderecoEmail> r;
    const std::string linha = semQuebras(lista);
    std::size_t inicio = 0;
    while (inicio <= linha.size())
    {
        std::size_t fim = linha.find(';', inicio);
        if (fim == std::string::npos)
            fim = linha.size();
        const std::string entrada = Trim(std::string_view(linha).substr(inicio, fim - inicio));
        inicio = fim + 1;
        if (entrada.empty())
            continue;
        TEnderecoEmail e;
        const auto abre = entrada.rfind('<');
        if (abre != std::string::npos && entrada.back() == '>')
        {
            e.nome = removerAspas(Trim(entrada.substr(0, abre)));
            e.endereco = limparCaixaPostal(entrada.substr(abre + 1, entrada.size() - abre - 2));
        }
        else
            e.endereco = limparCaixaPostal(entrada);
        if (!e.endereco.empty())
            r.push_back(std::move(e));
    }
    return r;
}

std::string codificarCabecalho(std::string_view texto)
{
    const std::string limpo = semQuebras(texto);
    if (asciiImprimivel(limpo) && limpo.find("=?") == std::string::npos)
        return limpo;
    // 45 bytes give 60 base64 characters: with "=?UTF-8?B?" and "?=" the word stays within 75 characters.
    constexpr std::size_t maxBytes = 45;
    std::string r;
    std::size_t i = 0;
    while (i < limpo.size())
    {
        std::size_t fim = i;
        while (fim < limpo.size())
        {
            const std::size_t n = tamanhoSequencia(static_cast<unsigned char>(limpo[fim]));
            if (fim + n - i > maxBytes)
                break;
            fim += n;
        }
        if (fim == i)
            fim = std::min(limpo.size(), i + tamanhoSequencia(static_cast<unsigned char>(limpo[i])));
        if (!r.empty())
            r += "\r\n ";
        r += "=?UTF-8?B?" + base64(std::string_view(limpo).substr(i, fim - i)) + "?=";
        i = fim;
    }
    return r;
}

std::string montarMensagemMime(const TMensagemEmail& msg, const std::string& data, const std::string& fronteira,
                               const std::string& idMensagem)
{
    std::string m;
    m += "Date: " + semQuebras(data) + "\r\n";
    const auto de = separarEnderecos(msg.remetente);
    if (!de.empty())
        m += "From: " + formatarEndereco(de.front()) + "\r\n";
    const auto para = separarEnderecos(msg.destinatario);
    if (!para.empty())
        m += "To: " + linhaEnderecos(para) + "\r\n";
    const auto cc = separarEnderecos(msg.cc);
    if (!cc.empty())
        m += "Cc: " + linhaEnderecos(cc) + "\r\n";
    m += "Subject: " + codificarCabecalho(msg.assunto) + "\r\n";
    m += "Message-ID: <" + limparCaixaPostal(idMensagem) + ">\r\n";
    m += "MIME-Version: 1.0\r\n";

    const std::string corpo = "Content-Type: text/plain; charset=utf-8\r\n"
                              "Content-Transfer-Encoding: base64\r\n\r\n" +
                              base64EmLinhas(comCrlf(msg.texto), TQuebraFinal::sim);
    if (msg.anexos.empty())
        return m + corpo;

    m += "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    m += "--" + fronteira + "\r\n" + corpo;
    for (const auto& anexo : msg.anexos)
    {
        const std::string conteudo = lerArquivo(anexo);
        const std::string nome = parametroNomeArquivo(anexo.filename().string());
        m += "--" + fronteira + "\r\n";
        m += "Content-Type: " + tipoConteudo(anexo) + "; name=" + nome + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=" + nome + "\r\n\r\n";
        m += base64EmLinhas(conteudo, TQuebraFinal::sim);
    }
    m += "--" + fronteira + "--\r\n";
    return m;
}

std::string urlSmtp(const TConfiguracaoSmtp& config)
{
    std::string host = limparCaixaPostal(config.servidor);
    // An IPv6 literal needs its brackets in a URL.
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    return std::string(config.ssl ? "smtps://" : "smtp://") + host + ":" + std::to_string(config.porta);
}

void enviarEmailSmtp(const TConfiguracaoSmtp& config, const TMensagemEmail& msg)
{
    if (Trim(config.servidor).empty() || config.porta <= 0)
        throw EEnvioEmail("O servidor SMTP não está configurado.");
    const auto de = separarEnderecos(msg.remetente);
    if (de.empty())
        throw EEnvioEmail("O remetente do e-mail não foi informado.");
    std::vector<TEnderecoEmail> destinos;
    for (const auto* linha : {&msg.destinatario, &msg.cc, &msg.cco})
        for (auto& e : separarEnderecos(*linha))
            destinos.push_back(std::move(e));
    if (destinos.empty())
        throw EEnvioEmail("Nenhum destinatário foi informado para o e-mail.");

    const std::string dominio = de.front().endereco.substr(de.front().endereco.find('@') + 1);
    const std::string conteudo = montarMensagemMime(msg, dataRfc5322(), "=_qx_" + hexAleatorio(12),
                                                    hexAleatorio(16) + "@" + (dominio.empty() ? "quorinax" : dominio));

    iniciarCurl();
    std::unique_ptr<CURL, TLiberaCurl> curl(curl_easy_init());
    if (!curl)
        throw EEnvioEmail("Falha ao preparar o envio do e-mail.");
    std::unique_ptr<curl_slist, TLiberaLista> rcpt;
    for (const auto& e : destinos)
    {
        curl_slist* nova = curl_slist_append(rcpt.get(), ("<" + e.endereco + ">").c_str());
        if (!nova)
            throw EEnvioEmail("Falha ao preparar o envio do e-mail.");
        rcpt.release();
        rcpt.reset(nova);
    }

    CURL* c = curl.get();
    char erro[CURL_ERROR_SIZE] = {};
    TLeitura leitura{&conteudo};
    const std::string url = urlSmtp(config);
    const std::string from = "<" + de.front().endereco + ">";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A password never crosses the network in clear: with authentication the conversation must turn to TLS.
    const bool exigeTls = config.ssl || config.requerAutenticacao;
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, config.timeoutConexaoSegundos);
    // A server that stops answering mid-conversation is given up after the same time.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, config.timeoutConexaoSegundos);
    if (config.requerAutenticacao)
    {
        curl_easy_setopt(c, CURLOPT_USERNAME, config.usuario.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, config.senha.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, lerParaCurl);
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(conteudo.size()));

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_USE_SSL_FAILED && config.requerAutenticacao)
        throw EEnvioEmail("O servidor SMTP não oferece conexão segura (TLS); a senha não é enviada sem ela.");
    if (rc != CURLE_OK)
        throw EEnvioEmail(std::string("Falha no envio do e-mail: ") + (erro[0] ? erro : curl_easy_strerror(rc)));
}
