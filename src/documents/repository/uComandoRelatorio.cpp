/*
 * Carries out the commands that list, export, import and validate report templates and print the
 * data dictionary. Each returns an exit code: 0 for success, 1 for a refusal or failure, 2 for an
 * unusable option. Import reads the file, checks its options and the template, resolves the folder
 * and looks for a namesake before it saves, so a refused template leaves the repository untouched.
 * Validation runs the same faltasModelo as import, so both judge a template alike.
 */
#include "uComandoRelatorio.h"

#include "ADOConnection.h"
#include "Formatacao.h"
#include "ReportBuilder.h"
#include "Texto.h"
#include "uEstruturaRH.h"
#include "uRBDicionarioDados.h"
#include "uSalvarModelo.h"
#include "uVinculosRelatorio.h"

#include <algorithm>
#include <cairo.h>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
// Images are decoded before a template is stored; a picture this large is no logo, and decoding it would take the
// server's memory.
constexpr uint32_t kLadoMaximoImagem = 4000;

// Points at the caller's bytes without owning them, so they must outlive the decoding.
struct TLeitura
{
    const std::string* dados;
    size_t posicao = 0;
};

// Cairo expects exactly the number of bytes it asks for, so a short remainder is an error, not a
// partial read. The position never passes the size, which keeps the subtraction from wrapping.
cairo_status_t lerPng(void* fechamento, unsigned char* destino, unsigned int tamanho)
{
    auto* l = static_cast<TLeitura*>(fechamento);
    if (l->dados->size() - l->posicao < tamanho)
        return CAIRO_STATUS_READ_ERROR;
    std::copy_n(l->dados->data() + l->posicao, tamanho, destino);
    l->posicao += tamanho;
    return CAIRO_STATUS_SUCCESS;
}

// Reads four bytes, most significant first: 00 00 0F A0 gives 4000. The cast to unsigned char
// keeps bytes above 0x7F from being sign-extended into the higher bits. The caller must ensure
// that p + 3 lies inside the text.
uint32_t grandeIndiano(const std::string& s, size_t p)
{
    return (uint32_t(static_cast<unsigned char>(s[p])) << 24) | (uint32_t(static_cast<unsigned char>(s[p + 1])) << 16) |
           (uint32_t(static_cast<unsigned char>(s[p + 2])) << 8) | uint32_t(static_cast<unsigned char>(s[p + 3]));
}

bool pngValido(const std::string& png)
{
    static const std::string kAssinatura("\x89PNG\r\n\x1a\n", 8);
    // The header needs 24 bytes: eight of signature, four of chunk length, "IHDR", then width at
    // offset 16 and height at offset 20.
    if (png.size() < 24 || png.compare(0, 8, kAssinatura) != 0 || png.compare(12, 4, "IHDR") != 0)
        return false;
    // The dimensions are judged from the header, before cairo sees the data, so an oversized
    // picture is refused without allocating its pixels.
    const uint32_t largura = grandeIndiano(png, 16), altura = grandeIndiano(png, 20);
    if (largura == 0 || altura == 0 || largura > kLadoMaximoImagem || altura > kLadoMaximoImagem)
        return false;
    TLeitura leitura{&png};
    // Cairo returns a surface object even when decoding fails; the status tells the outcome, and
    // the surface is destroyed in both cases.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(lerPng, &leitura);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// Adds to the caller's counter, which must start at zero, and descends into subreports at any
// depth. An element without image data is not counted.
void imagensInvalidas(const std::vector<TBandaModelo>& bandas, int& invalidas)
{
    for (const TBandaModelo& b : bandas)
    {
        for (const TElementoModelo& e : b.elementos)
            if (!e.imagem.empty() && !pngValido(e.imagem))
                ++invalidas;
        for (const TSubRelatorioModelo& s : b.subRelatorios)
            imagensInvalidas(s.bandas, invalidas);
    }
}

// Binary mode keeps the bytes exactly as they are on disk. An empty file yields an empty text, not
// nullopt, which is reserved for a file that cannot be opened and has been reported.
std::optional<std::string> lerArquivo(const std::filesystem::path& arquivo, std::ostream& erro)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in)
    {
        erro << "Não foi possível ler o arquivo " << arquivo.string() << ".\n";
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds the path shown in the listing. The ancestors are walked from the end of the list: for
// folder C with ancestors B, A the result is "/A/B/C".
std::string caminhoPasta(TppDsgExpWrapper& repositorio, int pasta)
{
    if (pasta == kPastaRaiz)
        return "/";
    if (pasta == kPastaLixeira)
        return "Lixeira";
    std::vector<TppFolderInfo> acima;
    repositorio.GetParentFolders(pasta, acima);
    std::string caminho;
    for (auto it = acima.rbegin(); it != acima.rend(); ++it)
        caminho += "/" + it->Name;
    return caminho + "/" + repositorio.GetFolderName(pasta);
}

// Writes the items of a folder before descending into its subfolders. The seven tab-separated
// values must stay in the order of the heading line listarRelatorios prints.
void listarPasta(TppDsgExpWrapper& repositorio, int pasta, std::ostream& saida)
{
    for (const TppItemInfo& i : repositorio.GetItems(pasta))
        saida << i.ItemId << '\t' << caminhoPasta(repositorio, pasta) << '\t' << i.Name << '\t'
              << descricaoTipoItem(i.ItemType) << '\t' << textoTamanho(i.Size) << '\t'
              << (i.Modified.isZero() ? "" : FormatDateTime("dd/mm/yyyy hh:nn", i.Modified)) << '\t'
              << (i.Sistema ? "sistema" : "") << '\n';
    for (const TppFolderInfo& f : repositorio.GetChildFolders(pasta))
        listarPasta(repositorio, f.FolderId, saida);
}

// Accepts a module's code or its name: a known code is returned in upper case, anything else is
// looked up as a name. The importer takes an empty result for a non-empty input as an unknown
// module.
std::string codigoModulo(const std::string& modulo)
{
    const std::string m = Trim(modulo);
    if (m.empty() || !GetNomeModuloRepositorio(UpperCase(m)).empty())
        return UpperCase(m);
    return GetSiglaModulo(m);
}
} // namespace

// Empty parts are skipped, so "/A//B/" and "A/B" lead to the same folder and an empty path means
// the root. Each part is searched only inside the folder found before it, and the first one
// missing ends the search with nullopt.
std::optional<int> resolverPasta(TppDsgExpWrapper& repositorio, const std::string& caminho)
{
    int pasta = kPastaRaiz;
    std::string parte;
    std::istringstream in(caminho);
    while (std::getline(in, parte, '/'))
    {
        parte = Trim(parte);
        if (parte.empty())
            continue;
        int filha = kPastaNenhuma;
        if (!repositorio.LocateFolderRecord(parte, pasta, &filha))
            return std::nullopt;
        pasta = filha;
    }
    return pasta;
}

// Goes further than verificarModeloRelatorio: it also requires each parameter the document
// supplies to be declared, and each picture to decode. A missing binding or a loading error is
// returned alone, since nothing else can be checked then.
std::vector<std::string> faltasModelo(const std::string& texto, const std::string& documento)
{
    const TDescricaoVinculo* vinculo = vinculoRelatorio(documento);
    if (!vinculo)
        return {"Não há descrição dos dados do documento " + documento + "."};
    std::shared_ptr<const TModeloRelatorio> modelo;
    try
    {
        modelo = carregarModeloPortal(texto);
    }
    catch (const EModeloRelatorio& e)
    {
        return {e.what()};
    }
    std::vector<std::string> faltas = verificarModeloContraVinculo(*modelo, *vinculo);
    // A parameter the document hands over must be one the template declares.
    for (const auto& [nome, tipo] : vinculo->parametros)
        if (std::none_of(modelo->parametros.begin(), modelo->parametros.end(),
                         [&](const TParametroModelo& p) { return SameText(p.nome, nome); }))
            faltas.push_back("O parâmetro " + nome + " fornecido pelo documento não é declarado no modelo.");
    // All bad pictures share one message carrying their number, whose wording changes between
    // singular and plural.
    int invalidas = 0;
    imagensInvalidas(modelo->bandas, invalidas);
    if (invalidas)
        faltas.push_back("Imagem inválida no modelo: " + std::to_string(invalidas) +
                         (invalidas == 1 ? " imagem não é" : " imagens não são") + " um PNG válido de até " +
                         std::to_string(kLadoMaximoImagem) + " pixels de lado.");
    return faltas;
}

int listarRelatorios(TADOConnection& conexao, std::ostream& saida)
{
    TppDsgExpWrapper repositorio(conexao);
    saida << "id\tpasta\tnome\ttipo\ttamanho\tmodificado\tsistema\n";
    listarPasta(repositorio, kPastaRaiz, saida);
    listarPasta(repositorio, kPastaLixeira, saida);
    return 0;
}

int exportarRelatorio(TADOConnection& conexao, int id, const std::filesystem::path& arquivo, std::ostream& saida,
                      std::ostream& erro)
{
    const std::string sid = std::to_string(id);
    const char* v[] = {sid.c_str()};
    // An item without a stored type is read as type 1. The id is sent as a text parameter and cast
    // by the server.
    const TPgResult r = conexao.executar("select coalesce(tipo, 1) from relatorios where id = $1::integer", 1, v);
    if (r.linhas() == 0)
    {
        erro << "Relatório não encontrado: " << id << ".\n";
        return 1;
    }
    // Code and data modules are kept and moved, never opened.
    if (std::atoi(r.valor(0, 0)) != kTipoRelatorio)
    {
        erro << "O item " << id << " não é um relatório e não pode ser exportado.\n";
        return 1;
    }
    const std::optional<std::string> dados = lerModeloRepositorio(conexao, id);
    if (!dados)
    {
        erro << "O relatório " << id << " não tem modelo gravado.\n";
        return 1;
    }
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    out.write(dados->data(), static_cast<std::streamsize>(dados->size()));
    // Closed before the test because buffered data may be written only now, and a full disk would
    // show up no earlier.
    out.close();
    if (!out)
    {
        erro << "Não foi possível gravar o arquivo " << arquivo.string() << ".\n";
        return 1;
    }
    saida << "Relatório " << id << " exportado para " << arquivo.string() << " (" << dados->size() << " bytes).\n";
    return 0;
}

int importarRelatorio(TADOConnection& conexao, const TOpcoesImportar& opcoes, const std::string& usuario,
                      std::ostream& saida, std::ostream& erro)
{
    const std::optional<std::string> texto = lerArquivo(opcoes.arquivo, erro);
    if (!texto)
        return 1;
    const std::string nome = Trim(opcoes.nome);
    if (nome.empty())
    {
        erro << "Informe o nome do relatório (--nome).\n";
        return 2;
    }
    const std::string modulo = codigoModulo(opcoes.modulo);
    // A blank module is allowed and stored as empty; only a given one that cannot be resolved is
    // refused.
    if (!Trim(opcoes.modulo).empty() && modulo.empty())
    {
        erro << "Módulo desconhecido: " << opcoes.modulo << ".\n";
        return 2;
    }
    const std::vector<std::string> faltas = faltasModelo(*texto, opcoes.documento);
    if (!faltas.empty())
    {
        for (const std::string& f : faltas)
            erro << f << '\n';
        erro << "O modelo não foi importado.\n";
        return 1;
    }
    TppDsgExpWrapper repositorio(conexao);
    const std::optional<int> pasta = resolverPasta(repositorio, opcoes.pasta);
    if (!pasta)
    {
        erro << "Pasta não encontrada: " << opcoes.pasta << ".\n";
        return 1;
    }
    bool sistema = false;
    // The name is looked up among reports of the target folder only. A system report is refused
    // even with --substituir, so that test comes before the option is considered.
    if (repositorio.LocateItemRecord(nome, kTipoRelatorio, *pasta, nullptr, &sistema))
    {
        if (sistema)
        {
            erro << kMsgSubstituirSistema << ".\n";
            return 1;
        }
        if (!opcoes.substituir)
        {
            erro << nome << " já existe. Use --substituir para substituí-lo.\n";
            return 1;
        }
    }
    TModeloSalvo m;
    m.nome = nome;
    m.idGrupo = *pasta;
    // The file's bytes are stored as read, not a version rebuilt from the parsed template.
    m.dados = *texto;
    m.modulo = modulo;
    m.usuario = usuario;
    m.nomeArquivo = nomeArquivoModeloRelatorio(opcoes.documento);
    int id = -1;
    // The save looks again inside the repository's lock: someone may have taken the name meanwhile.
    switch (salvarModeloRepositorio(conexao, m, &id))
    {
    // Reached when the save itself finds a system report under the name, after the earlier look
    // did not.
    case TResultadoSalvar::SistemaRecusado:
        erro << kMsgSubstituirSistema << ".\n";
        return 1;
    case TResultadoSalvar::Vazio:
        erro << "O arquivo " << opcoes.arquivo.string() << " está vazio.\n";
        return 1;
    case TResultadoSalvar::Atualizado:
        saida << "Relatório " << id << " substituído: " << nome << ".\n";
        return 0;
    // Leaves the switch for the import message below, which uses the id the save filled in.
    case TResultadoSalvar::Inserido:
        break;
    }
    saida << "Relatório " << id << " importado: " << nome << ".\n";
    return 0;
}

// Faults go to the normal output because they are the result asked for; the error stream gets only
// a file that cannot be read.
int validarRelatorio(const std::filesystem::path& arquivo, const std::string& documento, std::ostream& saida,
                     std::ostream& erro)
{
    const std::optional<std::string> texto = lerArquivo(arquivo, erro);
    if (!texto)
        return 1;
    const std::vector<std::string> faltas = faltasModelo(*texto, documento);
    for (const std::string& f : faltas)
        saida << f << '\n';
    if (!faltas.empty())
        return 1;
    saida << "O modelo serve ao documento " << descricaoDocumentoRelatorio(documento) << ".\n";
    return 0;
}

int imprimirDicionario(std::ostream& saida)
{
    // Outside the portal the catalogue is built for this one print.
    std::unique_ptr<TRBDicionarioDados> proprio;
    // The temporary TEstruturaRH lives until this statement ends. That suffices because the
    // dictionary copies the texts it needs while it is being built.
    if (!dbStruct)
        proprio = std::make_unique<TRBDicionarioDados>(*TEstruturaRH().fEstrutura);
    TRBDicionarioDados& d = proprio ? *proprio : TRBDicionarioDados::getInstance();
    const std::pair<const char*, TDataSet*> partes[] = {
        {"Tabelas", &d.getTabelas()}, {"Campos", &d.getCampos()}, {"Junções", &d.getJuncoes()}};
    for (const auto& [titulo, ds] : partes)
    {
        saida << "# " << titulo << '\n';
        for (int i = 0; i < ds->FieldCount(); ++i)
            saida << (i ? "\t" : "") << ds->Fields(i).FieldName();
        saida << '\n';
        // Filling leaves each set on its last row, so First is needed to print from the beginning.
        for (ds->First(); !ds->Eof(); ds->Next())
        {
            for (int i = 0; i < ds->FieldCount(); ++i)
                saida << (i ? "\t" : "") << ds->Fields(i).AsString();
            saida << '\n';
        }
    }
    return 0;
}
