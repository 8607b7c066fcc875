#include "uInicializacao.h"

#include <atomic>

namespace
{
std::atomic<TTipoBanco> tipoBancoSchema{tbTeste};
}

TTipoBanco getTipoBancoSchema()
{
    return tipoBancoSchema.load();
}

void setTipoBancoSchema(TTipoBanco tipo)
{
    tipoBancoSchema.store(tipo);
}

std::string getDescTipoBanco()
{
    switch (getTipoBancoSchema())
    {
    case tbProducao:
        return "Produção";
    case tbIndefinido:
        return "Indefinido";
    default:
        return "Teste";
    }
}
