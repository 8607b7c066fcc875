/*
 * Answers questions about the running application from values built into it, the host's system
 * calls, the company's settings table and the portal context of the calling request. Nothing is
 * cached here: the clock, the user, the current module and the eSocial setting are asked for again
 * on each call. The version, name and module texts need neither the database nor the host.
 */
#include "ApiUtil.h"

#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uAplicacao.h"
#include "uContextoPortal.h"

#include <filesystem>
#include <unistd.h>

std::string getApplicationVersion(const std::string& /*fileName*/, bool /*onlyNumber*/)
{
    // Picks the overload without arguments, so this call does not recurse.
    return getApplicationVersion();
}

std::string getApplicationName(const std::string& fileName)
{
    return getApplicationInfo("ApplicationName", fileName);
}

std::string getApplicationInfo(const std::string& tag, const std::string& fileName)
{
    // A named file gets empty text whatever the tag is.
    if (!fileName.empty())
        return "";
    if (tag == "ApplicationName" || tag == "ProductName")
        return "Quorinax";
    if (tag == "FileVersion" || tag == "ProductVersion")
        return getApplicationVersion();
    return "";
}

std::string getNomeModulo(const std::string& sigla)
{
    static const std::pair<const char*, const char*> nomes[] = {
        {"FP", "Folha"},    {"BEN", "Beneficio"},   {"SMT", "Medicina"}, {"PTE", "Ponto"},
        {"GPE", "Pessoas"}, {"CS", "CargoSalario"}, {"SEL", "Selecao"},  {"TRE", "Treinamento"},
    };
    for (const auto& [s, nome] : nomes)
        if (sigla == s)
            return nome;
    // An unknown or empty code falls back to "RH", while "PTE" gives "Ponto".
    return "RH";
}

std::string getModuleName()
{
    return getNomeModulo(contextoPortal().getSiglaModuloAtual());
}

std::string getNomeComputador()
{
    char nome[256] = {};
    // One byte is held back from the zeroed buffer, so a truncated name still ends in a zero.
    if (gethostname(nome, sizeof nome - 1) != 0)
        return "";
    return std::string(nome).substr(0, 15);
}

std::string getTempDir()
{
    std::error_code erro;
    // The error_code overload reports a failure instead of throwing; "/tmp" becomes "/tmp/".
    std::string pasta = std::filesystem::temp_directory_path(erro).string();
    if (pasta.empty() || pasta.back() != '/')
        pasta += '/';
    return pasta;
}

TDateTime getDataHoraServidor()
{
    return contextoPortal().getDataHoraServidor();
}

std::string GetTipoAmbienteSped(TTuvexSpedType /*ASpedType*/)
{
    // Stands when there is no row, the setting is null or it holds something other than "1" or
    // "3".
    std::string ambiente = "2";
    TQueryBuilder builder("configuracoes");
    builder.setFields("esocial_ambiente");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    const TField& campo = q->FieldByName("esocial_ambiente");
    if (!q->IsEmpty() && !campo.IsNull())
    {
        // The stored codes run opposite to the returned ones: "1" gives "3" and "3" gives "1".
        const std::string valor = Trim(campo.AsString());
        if (valor == "1")
            ambiente = "3";
        else if (valor == "3")
            ambiente = "1";
    }
    return ambiente;
}

std::string getUsuarioConectado()
{
    return contextoPortal().getAtualUser().nome;
}

bool integrarQDM()
{
    return false;
}
