#pragma once
// The profile of an evaluated person above an answer page or a past evaluation: name, hierarchy, department,
// position, admission date, level of authority ("Não definido" without one) and photo, in the region
// regionPerfilAvaliado that the page's template places.
#include "IWComponent.h"

#include <memory>
#include <string>

class TDataSet;
class TDataSource;
class TExADOQuery;
class TIWDBImageRH;
class TIWLabelRH;
class TIWLinkRH;
class TWebModelo;

// The joins of a person's (alias p) level of authority, hierarchy, department and position, as n, h, d and c.
std::string juntarCadastroAvaliacao();
// Whether the person has a final result in that finished evaluation.
bool temResultadoFinal(int idAvaliacao, int idPessoa);
// The "Voltar" link of the evaluation pages.
TIWLinkRH* criarLinkVoltar(TWebModelo& pagina, TNotifyEvent click);

class TPerfilAvaliado
{
public:
    explicit TPerfilAvaliado(TWebModelo& pagina);
    ~TPerfilAvaliado();

    // Reads the person's profile (0: nobody) and shows it.
    void consultarDadosAvaliado(int idPessoa);
    TDataSet* getDadosAvaliado() const;

private:
    std::unique_ptr<TExADOQuery> dadosAvaliado;
    std::unique_ptr<TDataSource> dsDadosAvaliado;
    TIWLabelRH *lblNome, *lblHierarquia, *lblDepartamento, *lblCargo, *lblDataAdmissao, *lblNivelAlcada;
    TIWDBImageRH* imgColabAval;
};
