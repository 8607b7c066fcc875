#pragma once
// One team member's profile for the manager, read-only, in tabs: personal and professional data with the member's
// managers, working hours and time clock, and the history lists. Each tab shows only when the manager view allows
// its access point, and a tab not allowed sends none of its data. Only a member of the manager's teams is shown.
#include "wModeloHomeGestor.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TIWDBGridRH;
class TIWDBImageRH;
class TIWDBLabelRH;
class TIWLabelRH;
class TIWLinkRH;
class TQueryBuilder;
struct TIWGridCell;

class TWebHomeGestorPerfilEquipeDetalhe : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorPerfilEquipeDetalhe(TIWApplication& app);
    ~TWebHomeGestorPerfilEquipeDetalhe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setIdPessoa(const std::string& id);
    const std::string& getIdPessoa() const { return idColaborador; }
    void lnkVoltarClick();

    void MontarAbaPessoa();
    void MontarAbaLotacao();
    std::string getHorarioTrabalho();
    // "01.02 - Diretoria": the level's code in dotted pairs, then its name.
    static std::string textNivelAlcada(const std::string& codigo, const std::string& nome);
    // "02 Anos e 05 Meses" for the months and years between the two dates; empty below a month.
    static std::string textTempoExperiencia(TDateTime inicio, TDateTime fim);

    TIWDBImageRH* imgColaborador;
    TIWLabelRH* lblEstadoCivil;
    TIWLabelRH* lblHorarioTrabalho;
    TIWLabelRH* lblGrupoBatimento;
    TIWLabelRH* lblTelefone;
    TIWLabelRH* lblCelular;
    TIWLabelRH* lblRemuneracao;
    TIWLinkRH* lnkVoltar;
    TIWDBGridRH* dbgProfGestor;
    std::unique_ptr<TDataSource> dsColaborador;
    std::unique_ptr<TDataSource> dsProfGestor;

    // One history list: its data source and grid by name ("dbgContrato" ...).
    TIWDBGridRH* grade(const std::string& nome) const;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override;

private:
    struct THistorico;
    void montarHistorico(const THistorico& h);
    bool podeVer(const std::string& ponto) const;
    TIWDBLabelRH* rotulo(const std::string& nome, const std::string& campo);

    std::string idColaborador;
    std::vector<TIWDBLabelRH*> rotulos;
    std::unique_ptr<TDataSet> qryColaborador;
    std::unique_ptr<TDataSet> qryProfGestor;
    std::map<std::string, TIWDBGridRH*> grades;
    std::map<std::string, std::unique_ptr<TDataSource>> fontes;
    std::map<std::string, std::unique_ptr<TDataSet>> consultas;
};

// Opens a team member's profile with the team profile list as its return page. A person outside the manager's teams
// is refused and the calling page stays.
void abrirPerfilMembro(TWebModeloHomeGestor& pagina, int32_t idMembro);
