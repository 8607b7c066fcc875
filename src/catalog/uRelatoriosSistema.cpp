/*
 * Stores the shipped report templates as system rows of relatorios and links portal settings to
 * them. Installing first finds or creates the system folder, then compares each template with its
 * stored row and inserts, updates or leaves it. Only the names inserted in that run go on to
 * preencherModelosPortal, which fills settings that are still null. The inserts must come before
 * that step, because the settings are filled by looking the report up in the table.
 */
#include "uRelatoriosSistema.h"

#include "ADOConnection.h"

#include <algorithm>
#include <filesystem>

namespace
{
// The shipped templates live in a system folder of their own, which installations copy from and never change.
constexpr const char* kPastaSistema = "Portal";

// Answers the id of the top-level system folder, creating it when absent. If several match, the
// lowest id wins, so repeated runs use the same one. Both statements return the id as their first
// column, which lets one return serve both paths.
std::string idPastaSistema(TADOConnection& conexao)
{
    const char* nome[] = {kPastaSistema};
    TPgResult r = conexao.executar(
        "select id from grupos_relatorios where sistema = '1' and nome = $1 and idGrupoPai = 0 order by id limit 1", 1,
        nome);
    if (r.linhas() == 0)
        r = conexao.executar(
            "insert into grupos_relatorios (nome, sistema, idGrupoPai) values ($1, '1', 0) returning id", 1, nome);
    return r.valor(0, 0);
}

// The setting of portal_configuracao that names each document's template, and the template shipped for it.
struct TModeloPortal
{
    const char* coluna;
    const char* documento;
};
constexpr TModeloPortal kModelosPortal[] = {
    {"idModeloReciboFerias", "RptReciboFerias"},
    {"idModeloReciboFeriasPartidas", "RptReciboFeriasPartidas"},
    {"idModeloEspelhoPonto", "RptEspelhoPonto"},
};
} // namespace

void preencherModelosPortal(TADOConnection& conexao, const std::vector<std::string>& documentos)
{
    for (const auto& [coluna, documento] : kModelosPortal)
    {
        // An empty filter means all the documents in the table. With {"RptReciboFerias"}, only
        // idModeloReciboFerias is considered.
        if (!documentos.empty() && std::find(documentos.begin(), documentos.end(), documento) == documentos.end())
            continue;
        // The document name is the key for the subquery. If no system report has it, the subquery
        // gives null and the setting stays unset, so a later run can still fill it.
        const char* chave[] = {documento};
        // The column names come from the table above, never from outside.
        conexao.executar(std::string("update portal_configuracao set ") + coluna +
                             " = (select id from relatorios where sistema = '1' and nomeArquivo = $1 order by id "
                             "limit 1) where " +
                             coluna + " is null",
                         1, chave);
    }
}

int instalarRelatoriosSistema(TADOConnection& conexao, const std::vector<TModeloEmbutido>& modelos, std::ostream& saida)
{
    // Returning before the folder lookup keeps a run without templates from creating an empty
    // folder.
    if (modelos.empty())
        return 0;
    const std::string pasta = idPastaSistema(conexao);
    int gravados = 0;
    std::vector<std::string> novos;
    for (const auto& m : modelos)
    {
        const std::string nome = std::filesystem::path(m.arquivo).stem().string();
        // Counts bytes of the text, not characters: in UTF-8 an "é" adds two.
        const std::string tamanho = std::to_string(std::string_view(m.texto).size());
        // The file name is the document's template name ("RptContraCheque"), which the printing code matches on;
        // rows stored by earlier installs under "RptContraCheque.json" are found and renamed.
        const char* chave[] = {nome.c_str(), m.arquivo};
        // In a descending sort true comes before false, so a row already under the short name is
        // preferred to one under the file name with its extension. Only if both have the same kind
        // of name does the lower id decide.
        const TPgResult atual = conexao.executar(
            "select id, convert_from(relatorio, 'UTF8'), nomeArquivo from relatorios where sistema = '1' and "
            "nomeArquivo in ($1, $2) order by nomeArquivo = $1 desc, id limit 1",
            2, chave);
        if (atual.linhas() == 0)
        {
            const char* valores[] = {nome.c_str(), nome.c_str(), pasta.c_str(), m.texto, tamanho.c_str()};
            conexao.executar("insert into relatorios (nome, nomeArquivo, sistema, mostraExplorador, modulo, idGrupo, "
                             "relatorio, tamanho, dataAlteracao) values ($1, $2, '1', '1', 'FP', $3::integer, "
                             "convert_to($4, 'UTF8'), $5::integer, now())",
                             5, valores);
            saida << "relatório do sistema criado: " << nome << '\n';
            novos.push_back(nome);
            ++gravados;
        }
        else if (atual.nulo(0, 1) || std::string_view(atual.valor(0, 1)) != m.texto ||
                 std::string_view(atual.valor(0, 2)) != nome)
        {
            // Only the text, size, file name and date change; the row keeps its id, title and
            // folder, so settings that point to it stay valid. An unchanged row is not written and
            // keeps its dataAlteracao.
            const char* valores[] = {atual.valor(0, 0), m.texto, tamanho.c_str(), nome.c_str()};
            conexao.executar("update relatorios set relatorio = convert_to($2, 'UTF8'), tamanho = $3::integer, "
                             "nomeArquivo = $4, dataAlteracao = now() where id = $1::integer",
                             4, valores);
            saida << "relatório do sistema atualizado: " << nome << '\n';
            ++gravados;
        }
    }
    // This test is essential: an empty list means "all documents" to preencherModelosPortal, so
    // without it a run that inserted nothing would fill settings for documents that are not new.
    if (!novos.empty())
        preencherModelosPortal(conexao, novos);
    return gravados;
}
