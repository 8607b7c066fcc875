#pragma once
// Prints the time-clock mirror of one person, or of every member of the session manager's teams, for one clock
// competence, with the template the portal configuration names, and shows the PDF in the viewer of the page's kind.
// The punch-list layout is built for the template "RptEspelhoPonto1510", the standard one for any other.
#include "DateTime.h"

#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TGroupItem;
class TIWAppForm;

class TEmissaoEspelho
{
public:
    // Reads the configuration; the page is where the viewer's "Voltar" leads unless setFormRetorno names another.
    explicit TEmissaoEspelho(TIWAppForm& formOwner);
    ~TEmissaoEspelho();

    // Clock competences with periods released to the portal, newest first: id, mes, ano, fechado ("0" while any of
    // them is open) and descCompetencias ("Março/2024", with " *" while open). Built on the first call and kept.
    TDataSet& getCompetencias(bool apenasFechadas);
    // The manager's team members, afresh.
    const std::vector<std::unique_ptr<TGroupItem>>& getListaEquipe();
    bool modeloRelInformado() const;
    // Prints and shows the mirror, or tells the user why not. A person's print takes idPessoa; the team's takes the
    // session manager's members (idPessoa 0).
    void imprimirEspelho(int idCompetencia, int idPessoa, bool imprimirEspelhoEquipe);

    void setPeriodo(TDateTime dataInicio, TDateTime dataFim)
    {
        fDataInicio = dataInicio;
        fDataFim = dataFim;
    }
    void setIdCompetenciaFolha(int valor) { fIdCompFolha = valor; }
    void setFormRetorno(TIWAppForm* form) { formRetorno = form; }
    void setIdColabSelecionado(int id) { fIdColabSel = id; }

    // The members' ids joined by ", " (without the "all" item); empty without members.
    std::string idsEquipe();
    // The template's file name in the configuration.
    const std::string& nomeArquivoModelo() const { return fNomeArquivo; }

private:
    std::unique_ptr<TDataSet> qrCompetencias;
    int fIdModelo = 0;
    bool fTemModelo = false;
    std::string fNomeArquivo;
    int fIdColabSel = 0;
    std::vector<std::unique_ptr<TGroupItem>> listaEquipe;
    bool fListaLida = false;
    TIWAppForm& formOwner;
    TIWAppForm* formRetorno = nullptr;
    TDateTime fDataInicio;
    TDateTime fDataFim;
    int fIdCompFolha = 0;
};
