#pragma once
// Where the PDF of the current user goes, and the viewer page of the user's kind that shows it afterwards.
#include "DateTime.h"

#include <string>

class TIWAppForm;
struct TIWFormClass;

enum class TUsuarioTipo
{
    utColaborador,
    utGestor,
    utCandidato
};

// What a PDF viewer page takes from a print. The viewer pages of the three kinds implement it and are registered
// under the names nomePaginaVisualizador gives.
class IVisualizadorPdf
{
public:
    virtual ~IVisualizadorPdf() = default;
    virtual void setTitulo(const std::string& titulo) = 0;
    virtual void setFileName(const std::string& nome) = 0;
    virtual void setAbsoluteURL(const std::string& caminho) = 0;
    virtual void setClasseRetorno(const TIWFormClass* classe) = 0;
};

// "TWebMostrarPDFColaborador", "TWebMostrarPDFGestor", "TWebMostrarPDFCandidato".
const char* nomePaginaVisualizador(TUsuarioTipo tipo);

// The viewer kind of a return page: a page descending from the manager pages' base is a manager's, one descending
// from the candidate pages' base a candidate's, any other an employee's. The base pages name their tests here at
// start-up, before any session exists.
using TTesteBasePagina = bool (*)(const TIWAppForm& pagina);
void registrarBasesVisualizador(TTesteBasePagina gestor, TTesteBasePagina candidato);
TUsuarioTipo tipoUsuarioDaPagina(const TIWAppForm& pagina);

// A PDF name no second print can take: the user's id (left out without one), the date "ddmmyyyy", the time
// "hhnnsszzz" and 64 random bits from the operating system, then ".pdf".
std::string getFileNameTempPdf(int idUsuario, TDateTime agora);

class TEmissaoRelatorioPortal
{
public:
    // The file goes to the cache directory, in the current user's folder, under a fresh name; nothing is created yet.
    TEmissaoRelatorioPortal(std::string titulo, TUsuarioTipo tipoUsuario);
    // The return page's class is where the viewer's "Voltar" leads; the page also tells the viewer kind.
    TEmissaoRelatorioPortal(std::string titulo, const TIWAppForm& paginaRetorno);

    std::string getArquivo() const { return urlArquivo + nomeArquivo; }
    // Creates the viewer page of the kind and hands it what it shows.
    TIWAppForm* getForm();
    // getForm, then the viewer becomes the session's page.
    void show();

    void setNomeArquivo(const std::string& nome) { nomeArquivo = nome; }
    void setURLArquivo(const std::string& url) { urlArquivo = url; }
    TUsuarioTipo getTipoUsuario() const { return tipoUsuario; }

private:
    const TIWFormClass* classRetorno = nullptr;
    TUsuarioTipo tipoUsuario;
    std::string titulo;
    std::string nomeArquivo;
    std::string urlArquivo;
};
