#pragma once
// The round trips to the database, while one lives, that carried nothing but the login attempt limit's statements:
// a login that is not limited must spend none of its own on its limit.
#include "ObservadorProcesso.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class TViagensDoLimite
{
public:
    TViagensDoLimite()
    {
        setObservadorInstrucoesProcesso([this](const std::string& sql, int, const char* const*, bool comAnterior) {
            if (sql == CONTAR)
                return;
            bool doLimite = sql.find("portal_tentativas_login") != std::string::npos;
            // A statement that also reads what a login reads is the login's own.
            for (const char* leitura : {"portal_configuracao", "pessoas", "candidatos", "usuarios"})
                doLimite = doLimite && sql.find(leitura) == std::string::npos;
            std::lock_guard t(fTrava);
            if (comAnterior && !fSoDoLimite.empty())
                fSoDoLimite.back() = fSoDoLimite.back() && doLimite;
            else
                fSoDoLimite.push_back(doLimite);
        });
    }
    ~TViagensDoLimite() { setObservadorInstrucoesProcesso(nullptr); }
    TViagensDoLimite(const TViagensDoLimite&) = delete;
    TViagensDoLimite& operator=(const TViagensDoLimite&) = delete;

    // Those since the last call.
    long tomar()
    {
        std::lock_guard t(fTrava);
        const long n = static_cast<long>(std::count(fSoDoLimite.begin(), fSoDoLimite.end(), true));
        fSoDoLimite.clear();
        return n;
    }

    // The statement that counts the rows of the limit's table, which is not counted as a trip.
    static constexpr const char* CONTAR = "select count(*) from portal_tentativas_login";

private:
    std::mutex fTrava;
    // Per round trip, whether it carried anything but the limit's statements.
    std::vector<bool> fSoDoLimite;
};
