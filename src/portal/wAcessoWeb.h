#pragma once
// The access views a session holds (employee, manager, candidate) as the pages, menus and the page guard ask them.
// The views that read the installation's rights fill these answers; a view that answers nothing allows nothing.
#include <string>
#include <vector>

// One named feature of the portal that a view may allow.
class TPontoAcesso
{
public:
    TPontoAcesso(std::string nome, std::string nomePai = {}, std::string descricao = {})
        : FNome(std::move(nome)), FNomePai(std::move(nomePai)), FDescricao(std::move(descricao))
    {
    }
    const std::string& getNome() const { return FNome; }
    const std::string& getNomePai() const { return FNomePai; }
    const std::string& getDescricao() const { return FDescricao; }

private:
    std::string FNome;
    std::string FNomePai;
    std::string FDescricao;
};

class TAcessoWeb
{
public:
    virtual ~TAcessoWeb() = default;

    // Whether the view allows the point now (a block for the current user counts at once); false for an empty name.
    virtual bool temAcesso(const std::string& nomePontoAcesso) const
    {
        (void)nomePontoAcesso;
        return false;
    }
    bool temAcesso(const TPontoAcesso* ponto) const { return ponto && temAcesso(ponto->getNome()); }
    // The names of the allowed points, in declaration order; null before the view computed them.
    virtual const std::vector<std::string>* getAcessosValidos() const { return nullptr; }
    // The declared point of exactly that name, or null.
    virtual const TPontoAcesso* getPontoAcesso(const std::string& nomePontoAcesso) const
    {
        (void)nomePontoAcesso;
        return nullptr;
    }
};
