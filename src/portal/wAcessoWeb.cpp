#include "wAcessoWeb.h"

#include "wControleAcessoBanco.h"

TAcessoWeb::TAcessoWeb() = default;

TAcessoWeb::TAcessoWeb(const std::string& codVisao)
    : FCodVisao(codVisao), FCtrlAcessoBanco(std::make_unique<TControleAcessoBancoWeb>(codVisao))
{
}

TAcessoWeb::~TAcessoWeb() = default;

bool TAcessoWeb::temAcesso(const std::string& nomePontoAcesso) const
{
    if (nomePontoAcesso.empty() || !FCtrlAcessoBanco)
        return false;
    return FCtrlAcessoBanco->TemAcesso(nomePontoAcesso, "ACE");
}

const std::vector<std::string>* TAcessoWeb::getAcessosValidos() const
{
    return FAcessosValidos.get();
}

const TPontoAcesso* TAcessoWeb::getPontoAcesso(const std::string& nomePontoAcesso) const
{
    for (const auto& ponto : FPontosAcessos)
        if (ponto->getNome() == nomePontoAcesso)
            return ponto.get();
    return nullptr;
}

std::vector<const TPontoAcesso*> TAcessoWeb::getPontoAcessos() const
{
    std::vector<const TPontoAcesso*> pontos;
    for (const auto& ponto : FPontosAcessos)
        pontos.push_back(ponto.get());
    return pontos;
}

void TAcessoWeb::gravarTodasOperacoes(const std::string& codModulo)
{
    (void)codModulo;
    if (FCtrlAcessoBanco)
        FCtrlAcessoBanco->GravarAcesso(getPontoAcessos(), "0");
    montarAcessosValidos();
}

void TAcessoWeb::setCodVisao(const std::string& codVisao)
{
    FCodVisao = codVisao;
    if (FCtrlAcessoBanco)
        FCtrlAcessoBanco->setCodVisao(codVisao);
}

void TAcessoWeb::addDefault(TPontoAcesso& pontoAcesso)
{
    pontoAcesso.addOperacao(TOperacao("ACE", "Acesso"));
}

TPontoAcesso* TAcessoWeb::addPontoAcesso(std::unique_ptr<TPontoAcesso> pontoAcesso)
{
    FPontosAcessos.push_back(std::move(pontoAcesso));
    return FPontosAcessos.back().get();
}

TPontoAcesso* TAcessoWeb::novoPonto(const std::string& nome, const std::string& nomePai, const std::string& descricao)
{
    auto ponto = std::make_unique<TPontoAcesso>(nome, nomePai, descricao);
    addDefault(*ponto);
    return addPontoAcesso(std::move(ponto));
}

// The allowed rows were read before the synchronisation, so the rows it just added (all "0") change nothing here.
void TAcessoWeb::montarAcessosValidos()
{
    if (!FAcessosValidos)
        FAcessosValidos = std::make_unique<std::vector<std::string>>();
    for (const auto& ponto : FPontosAcessos)
        if (temAcesso(ponto->getNome()))
            FAcessosValidos->push_back(ponto->getNome());
}
