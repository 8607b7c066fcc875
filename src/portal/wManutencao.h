#pragma once
// The page every browser but one on the server itself meets while the portal has no connection file.
#include "wModelo.h"

// What every browser reads while the portal cannot serve: no connection file, or a database it cannot reach.
inline constexpr const char* MSG_MANUTENCAO = "O Quorinax encontra-se em manutenção. Tente acessá-lo mais tarde.";

class TWebManutencao : public TwebModeloSemMenu
{
public:
    explicit TWebManutencao(TIWApplication& app);

    void IWAppFormCreate() override;
    void setTexto(const std::string& mensagem);

    TIWLabelRH* txtManutencao;

protected:
    TGuardaPagina guarda() const override;
};
