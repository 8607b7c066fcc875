/*
 * Prepares the viewer page for one PDF. The constructor settles the user's cache folder and a
 * fresh file name, and getForm hands them, with the title and return class, to the viewer page of
 * the user's kind. That kind is given by the caller or worked out from the calling page by two
 * registered tests, so registrarBasesVisualizador must run before manager and candidate pages can
 * be recognised.
 */
#include "uEmissaoRelatorioPortal.h"

#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "uExceptions.h"
#include "wUserSession.h"

#include <atomic>
#include <filesystem>

namespace
{
// Null until registered; atomic, so pages can read them while another thread registers.
std::atomic<TTesteBasePagina> gBaseGestor{nullptr};
std::atomic<TTesteBasePagina> gBaseCandidato{nullptr};

// The current user's folder under the cache directory. The folder comes from the login; one that would leave the
// cache directory is refused rather than followed.
std::string pastaUsuario(int& idUsuario)
{
    idUsuario = 0;
    TIWApplication* app = WebApplication();
    if (!app)
        return {};
    std::filesystem::path pasta(app->CacheDir());
    const auto* sessao = dynamic_cast<const TUserSession*>(app->Data());
    if (const TWebUser* user = sessao ? sessao->getAtualUser() : nullptr)
    {
        idUsuario = user->getId();
        // relative_path drops a leading slash. Without that, /= would replace the cache directory:
        // "/cache" with "/u7" would give "/u7" and not "/cache/u7".
        const std::filesystem::path relativo = std::filesystem::path(user->getPath()).relative_path();
        for (const auto& parte : relativo)
            if (parte == "..")
                throw EBaseException("Pasta do usuário inválida.");
        pasta /= relativo;
    }
    // The closing slash lets getForm append the file name directly.
    std::string r = pasta.lexically_normal().string();
    if (!r.empty() && r.back() != '/')
        r += '/';
    return r;
}
} // namespace

const char* nomePaginaVisualizador(TUsuarioTipo tipo)
{
    switch (tipo)
    {
    case TUsuarioTipo::utGestor:
        return "TWebMostrarPDFGestor";
    case TUsuarioTipo::utCandidato:
        return "TWebMostrarPDFCandidato";
    default:
        return "TWebMostrarPDFColaborador";
    }
}

void registrarBasesVisualizador(TTesteBasePagina gestor, TTesteBasePagina candidato)
{
    gBaseGestor = gestor;
    gBaseCandidato = candidato;
}

TUsuarioTipo tipoUsuarioDaPagina(const TIWAppForm& pagina)
{
    // The manager test runs first, so a page that passes both tests counts as manager. One that
    // passes neither, or comes before registration, counts as colaborador.
    if (const auto gestor = gBaseGestor.load(); gestor && gestor(pagina))
        return TUsuarioTipo::utGestor;
    if (const auto candidato = gBaseCandidato.load(); candidato && candidato(pagina))
        return TUsuarioTipo::utCandidato;
    return TUsuarioTipo::utColaborador;
}

std::string getFileNameTempPdf(int idUsuario, TDateTime agora)
{
    // An id of 0 means no user and adds no prefix. The random part keeps two prints of the same
    // user and millisecond apart.
    return (idUsuario ? std::to_string(idUsuario) : "") + FormatDateTime("ddmmyyyyhhnnsszzz", agora) + RandomHex(8) +
           ".pdf";
}

TEmissaoRelatorioPortal::TEmissaoRelatorioPortal(std::string titulo_, TUsuarioTipo tipoUsuario_)
    : tipoUsuario(tipoUsuario_), titulo(std::move(titulo_))
{
    int idUsuario = 0;
    // Must run before the name is built, as it also fills idUsuario.
    urlArquivo = pastaUsuario(idUsuario);
    nomeArquivo = getFileNameTempPdf(idUsuario, Now());
}

TEmissaoRelatorioPortal::TEmissaoRelatorioPortal(std::string titulo_, const TIWAppForm& paginaRetorno)
    : TEmissaoRelatorioPortal(std::move(titulo_), tipoUsuarioDaPagina(paginaRetorno))
{
    classRetorno = TIWFormRegistry::Find(paginaRetorno.ClassName());
}

TIWAppForm* TEmissaoRelatorioPortal::getForm()
{
    TIWAppForm* pagina = CreateWebForm(nomePaginaVisualizador(tipoUsuario));
    auto* visualizador = dynamic_cast<IVisualizadorPdf*>(pagina);
    // A missing page and one that is not a PDF viewer both give a null cast and end here.
    if (!visualizador)
        throw EBaseException("A página de visualização de PDF não está disponível.");
    visualizador->setTitulo(titulo);
    visualizador->setFileName(nomeArquivo);
    visualizador->setAbsoluteURL(urlArquivo + nomeArquivo);
    visualizador->setClasseRetorno(classRetorno);
    return pagina;
}

void TEmissaoRelatorioPortal::show()
{
    getForm()->Show();
}
