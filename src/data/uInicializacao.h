#pragma once
// The classification of the connected database (production, test or not classified), which decides among other things
// whether e-mail really leaves the system. It is set when the pool starts and only read afterwards.
#include <string>

enum TTipoBanco
{
    tbTeste,
    tbProducao,
    tbIndefinido
};

// Until the pool first classifies the database it counts as a test database, so nothing that waits for production
// (e-mail) happens before then.
TTipoBanco getTipoBancoSchema();
void setTipoBancoSchema(TTipoBanco tipo);
// "Teste", "Produção" or "Indefinido".
std::string getDescTipoBanco();
