#pragma once
// The employee's own time-clock punch from the browser: the database registers it at its own clock, and the employee
// lands on the home page with the registered time.
#include "wModeloHomeColaborador.h"

class TADOConnection;

class TIWLabelRH;
class TIWLinkRH;

class TWebHomeColaboradorBatimentoPonto : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorBatimentoPonto(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void lnkEfetuarBatimentoClick();

    TIWLabelRH* lblNomeColaborador;
    TIWLabelRH* lblApelidoColaborador;
    TIWLabelRH* lblCPFColaborador;
    TIWLabelRH* lblHoraAtualServidor;
    TIWLinkRH* lnkEfetuarBatimento;

    // "dd/mm/yyyy hh:mm" of the registered punch, empty until one is registered.
    std::string fDataHoraBatida;
    bool registrado = false;

protected:
    std::string pontoAcesso() const override { return "batimento_ponto"; }
};

// Registers a punch of the person at the database server's current minute; answers its "dd/mm/yyyy hh:mm", or empty
// when the database could not register it.
std::string registrarBatimento(TADOConnection& conexao, int32_t idPessoa);
