#include "uSalvarModelo.h"

#include "ADOConnection.h"
#include "Texto.h"
#include "Transacao.h"

namespace
{
std::string aparado(const std::string& s)
{
    return Trim(s);
}

std::string maiusculasAZ(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

const char* ouNulo(const std::string& s)
{
    return s.empty() ? nullptr : s.c_str();
}

// The template travels as hexadecimal text, so what is read back is byte for byte what was saved.
std::string paraHex(const std::string& dados)
{
    static constexpr char kDigitos[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(dados.size() * 2);
    for (unsigned char c : dados)
    {
        hex += kDigitos[c >> 4];
        hex += kDigitos[c & 15];
    }
    return hex;
}

std::string deHex(std::string_view hex)
{
    auto valor = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string dados;
    dados.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        dados += static_cast<char>(valor(hex[i]) * 16 + valor(hex[i + 1]));
    return dados;
}
} // namespace

TResultadoSalvar salvarModeloRepositorio(TADOConnection& conexao, const TModeloSalvo& modelo, int* id)
{
    if (modelo.dados.empty())
        return TResultadoSalvar::Vazio;
    TTransacao t(conexao);
    TppDsgExpWrapper::travar(conexao);
    TppDsgExpWrapper repositorio(conexao);
    int existente = -1;
    bool sistema = false;
    const bool achou = repositorio.LocateItemRecord(modelo.nome, modelo.tipo, modelo.idGrupo, &existente, &sistema);
    if (achou && sistema)
        return TResultadoSalvar::SistemaRecusado;
    const std::string tipo = std::to_string(modelo.tipo), grupo = std::to_string(modelo.idGrupo),
                      tamanho = std::to_string(modelo.dados.size()), linha = std::to_string(existente);
    const std::string dados = paraHex(modelo.dados);
    // $1 is the row to update, or the name of the row to insert.
    const char* v[] = {achou ? linha.c_str() : modelo.nome.c_str(),
                       tipo.c_str(),
                       grupo.c_str(),
                       dados.c_str(),
                       tamanho.c_str(),
                       modelo.usuario.c_str(),
                       ouNulo(modelo.formulario),
                       ouNulo(modelo.nomeArquivo),
                       ouNulo(modelo.modulo)};
    const TPgResult r = conexao.executar(
        achou ? "update relatorios set tipo = $2::integer, idGrupo = $3::integer, relatorio = decode($4, 'hex'), "
                "tamanho = $5::integer, dataAlteracao = localtimestamp(0), usuarioAlteracao = $6, "
                "formulario = coalesce($7, formulario), nomeArquivo = coalesce($8, nomeArquivo), modulo = $9 "
                "where id = $1::integer returning id"
              : "insert into relatorios (nome, tipo, idGrupo, relatorio, tamanho, dataAlteracao, usuarioAlteracao, "
                "usuarioCriacao, formulario, nomeArquivo, modulo) values ($1, $2::integer, $3::integer, "
                "decode($4, 'hex'), $5::integer, localtimestamp(0), $6, $6, $7, $8, $9) returning id",
        9, v);
    t.confirmar();
    if (id && r.linhas())
        *id = std::atoi(r.valor(0, 0));
    return achou ? TResultadoSalvar::Atualizado : TResultadoSalvar::Inserido;
}

std::optional<std::string> lerModeloRepositorio(TADOConnection& conexao, int idRelatorio)
{
    const std::string id = std::to_string(idRelatorio);
    const char* v[] = {id.c_str()};
    const TPgResult r =
        conexao.executar("select encode(relatorio, 'hex') from relatorios where id = $1::integer", 1, v);
    if (r.linhas() == 0 || r.nulo(0, 0))
        return std::nullopt;
    return deHex(r.valor(0, 0));
}

std::string moduloAposEscolha(const std::string& moduloAtual, int posicao, const std::string& textoEscolhido)
{
    if (posicao == 0)
        return "";
    const std::string atual = maiusculasAZ(aparado(GetNomeModuloRepositorio(aparado(moduloAtual))));
    if (atual == maiusculasAZ(aparado(textoEscolhido)))
        return moduloAtual;
    return GetSiglaModulo(textoEscolhido);
}

std::vector<std::string> entradasModulo(const std::vector<std::string>& codigos)
{
    std::vector<std::string> entradas{"Todos"};
    for (const std::string& c : codigos)
        entradas.push_back(GetNomeModuloRepositorio(c));
    return entradas;
}

int posicaoModulo(const std::vector<std::string>& entradas, const std::string& codigo)
{
    const std::string nome = aparado(GetNomeModuloRepositorio(aparado(codigo)));
    if (nome.empty())
        return 0;
    for (size_t i = 1; i < entradas.size(); ++i)
        if (SameText(entradas[i], nome))
            return static_cast<int>(i);
    return 0;
}

TDialogoRepositorio dialogoItemNaoEncontrado(const std::string& nome)
{
    return {"Abrir", "Item não encontrado: " + nome, TBotoesDialogo::Ok, true};
}

TDialogoRepositorio dialogoSubstituirExistente(const std::string& nome)
{
    return {"Salvar", nome + " já existe.\nVocê deseja substituir?", TBotoesDialogo::SimNao};
}

bool confirmarFechamento(TppDsgExpWrapper& repositorio, const TppItemList& lista, bool salvar, const std::string& nome,
                         int tipo)
{
    if (nome.empty())
        return false;
    const TEntradaLista* achada = nullptr;
    for (const TEntradaLista& e : lista.Entradas())
        if (e.tipo() == tipo && SameText(e.Caption, nome))
        {
            achada = &e;
            break;
        }
    if (!salvar)
    {
        if (achada)
            return true;
        repositorio.perguntar(dialogoItemNaoEncontrado(nome));
        return false;
    }
    if (!achada)
        return true;
    bool sistema = false;
    if (repositorio.LocateItemRecord(achada->Caption, tipo, achada->Data, nullptr, &sistema) && sistema)
    {
        repositorio.perguntar(
            {"Salvar", "Não é possível substituir um relatório do sistema", TBotoesDialogo::Ok, true});
        return false;
    }
    return repositorio.perguntar(dialogoSubstituirExistente(nome)) == TRespostaDialogo::Sim;
}
