#pragma once
// Database tests of the shared services: a catalogue of the tables they read and write (declared as the suite
// declares them), made real in the test's schema by the schema generator, a fresh pool on that schema, a session
// played by the test (the pool's context, which creates the real competences) and the server's clock stopped at a
// day the test chooses.
#include "PoolTeste.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"

#include <memory>
#include <string>

class ServicosDb : public PoolTeste
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the test's own connection (not the pool's).
    void sql(const std::string& comandos) { c->Execute(comandos); }
    std::string valor(const std::string& consulta);
    int contar(const std::string& consulta) { return std::stoi(valor("select count(*) from (" + consulta + ") x")); }

    std::unique_ptr<TADOConnection> c;
    TDateTime hoje = EncodeDateTime(2024, 3, 15, 10, 30, 0);
};
