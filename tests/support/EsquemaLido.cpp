#include "EsquemaLido.h"

#include "ADOConnection.h"
#include "DateTime.h"
#include "PgTeste.h"
#include "uDemo.h"
#include "uSchemaBanco.h"

#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>

namespace
{
const char* variavelDoTipo(TEsquemaLido tipo)
{
    return tipo == TEsquemaLido::Demo ? "QX_ESQUEMA_DEMO" : "QX_ESQUEMA_CATALOGO";
}

// The schemas this process built for itself, dropped when it ends.
class EsquemasDoProcesso
{
public:
    std::string obter(TEsquemaLido tipo)
    {
        std::lock_guard trava(fTrava);
        std::string& nome = fNomes[static_cast<int>(tipo)];
        if (nome.empty())
        {
            const std::string novo =
                std::string(tipo == TEsquemaLido::Demo ? "l_demo_" : "l_catalogo_") + std::to_string(getpid());
            std::cerr << variavelDoTipo(tipo) << " não informado: este processo monta o schema " << novo << "\n";
            if (!fAdmin)
            {
                fAdmin = std::make_unique<TADOConnection>();
                fAdmin->setParametros(parametrosPgTeste(""));
                fAdmin->Open();
            }
            montarEsquemaLido(*fAdmin, novo, tipo);
            nome = novo;
        }
        return nome;
    }

    ~EsquemasDoProcesso()
    {
        for (const std::string& nome : fNomes)
            if (!nome.empty() && fAdmin)
            {
                try
                {
                    fAdmin->Execute("drop schema if exists " + nome + " cascade");
                }
                catch (const std::exception& e)
                {
                    // At exit there is nobody left to tell but the terminal; the cluster is a throwaway one.
                    std::cerr << "schema " << nome << " não removido: " << e.what() << "\n";
                }
            }
    }

private:
    std::mutex fTrava;
    std::string fNomes[2];
    std::unique_ptr<TADOConnection> fAdmin;
};
} // namespace

std::string esquemaLido(TEsquemaLido tipo)
{
    const std::string doCtest = variavelAmbiente(variavelDoTipo(tipo));
    if (!doCtest.empty())
        return doCtest;
    static EsquemasDoProcesso esquemas;
    return esquemas.obter(tipo);
}

void montarEsquemaLido(TADOConnection& conexao, const std::string& nome, TEsquemaLido tipo)
{
    conexao.Execute("drop schema if exists " + nome + " cascade");
    std::ostringstream saida;
    montarSchemaBanco(conexao, nome, true, saida);
    if (tipo != TEsquemaLido::Demo)
        return;
    // The demo loads into the connection's own schema.
    auto noEsquema = std::make_unique<TADOConnection>();
    noEsquema->setParametros(parametrosPgTeste(nome));
    noEsquema->Open();
    TOpcoesDemo opcoes;
    opcoes.hoje = EncodeDate(2024, 3, 15);
    carregarDemo(*noEsquema, opcoes);
}
