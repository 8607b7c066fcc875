#pragma once
// The staff directory: up to 50 active people whose name holds the typed text, with photo; choosing one shows the
// contacts the installation discloses ("A" all, "P" personal only, "F" professional only).
#include "wModeloHomeColaborador.h"

class TIWBootstrapModalRH;
class TIWDBGridRH;
class TIWEditRH;
class TIWLabelRH;

// The contacts the directory discloses of one person, as the dialog shows them.
struct TContatoDivulgado
{
    std::string fone, celular, email, ramal, emailEmpresa;
};
// `dadosListaRamais` decides: "A" everything, "F" only the work contacts, "P" only the personal ones; an empty value
// reads "Não informado", a hidden one "Não disponível".
TContatoDivulgado contatoDivulgado(const std::string& dadosListaRamais, const std::string& fone,
                                   const std::string& celular, const std::string& email, const std::string& ramal,
                                   const std::string& emailEmpresa);
// The search's pattern for "like": the typed text in lower case, its "%", "_" and "\" taken literally.
std::string padraoPesquisa(const std::string& texto);

class TWebHomeColaboradorListaContatos : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorListaContatos(TIWApplication& app);
    ~TWebHomeColaboradorListaContatos() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void consultaPessoas(bool pesquisa);
    void MostrarDadosClick(TIWControl* sender);

    TIWDBGridRH* grdPessoas;
    TIWEditRH* txtPesquisar;
    TIWLinkRH* lnkPesquisar;
    TIWBootstrapModalRH* regionListaRamais;
    TIWLabelRH *lblNome, *lblApelido, *lblDepartamento, *lblCargo, *lblFone, *lblCelular, *lblEmail, *lblRamal,
        *lblEmailProfi;
    TIWDBImageRH* imgFotoColab;

protected:
    std::string pontoAcesso() const override { return "lista_contatos"; }

private:
    std::unique_ptr<TDataSource> dsPessoas;
    std::unique_ptr<TExADOQuery> qryPessoas;
    std::string dadosListaRamais;
    bool configurado = false;
};
