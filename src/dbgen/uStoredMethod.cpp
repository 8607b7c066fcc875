#include "uStoredMethod.h"

#include "uExceptions.h"

namespace
{
const std::string CRLF = "\r\n";

std::string concatenar(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& linha : linhas)
        texto += linha;
    return texto;
}
} // namespace

TStoredMethod::TStoredMethod(const std::string& pNomeMetodo, bool quebrarLinhas) : fQuebrarLinhas(quebrarLinhas)
{
    setNome(pNomeMetodo);
}

std::string TStoredMethod::formatarLinhas(const std::vector<std::string>& aStrings)
{
    std::string texto;
    for (size_t i = 0; i < aStrings.size(); ++i)
    {
        if (i > 0)
            texto += CRLF;
        texto += aStrings[i];
    }
    return texto;
}

std::string TStoredMethod::juntar(const std::vector<std::string>& linhas) const
{
    return fQuebrarLinhas ? formatarLinhas(linhas) : concatenar(linhas);
}

std::string TStoredMethod::getParametros() const
{
    return concatenar(stringParametros);
}

std::string TStoredMethod::getVariaveis() const
{
    return juntar(stringVariaveis);
}

std::string TStoredMethod::getSql() const
{
    return juntar(stringMetodo);
}

std::string TStoredMethod::textoMetodo(const std::string& cabecalho, const std::string& fechamentoAssinatura) const
{
    std::string texto = cabecalho + CRLF;
    texto += getNome() + " ( " + CRLF;
    texto += getParametros() + CRLF;
    texto += fechamentoAssinatura + CRLF;
    if (!transacao.empty())
        texto += transacao + CRLF;
    if (!stringVariaveis.empty())
        texto += getVariaveis() + CRLF;
    texto += " BEGIN" + CRLF;
    texto += getSql() + CRLF;
    texto += " END;";
    return texto;
}

std::string TStoredProcedure::GetMethodCode() const
{
    return textoMetodo("CREATE OR REPLACE PROCEDURE ", " ) AS ");
}

std::string TStoredFunction::GetMethodCode() const
{
    return textoMetodo("CREATE OR REPLACE FUNCTION ", " ) RETURN " + sReturnType + " IS ");
}

std::string TStoredMethod::GetPostgresCode(const std::string& esquema) const
{
    // The body is quoted with a tag of its own; a line holding the tag would end the quote early.
    const std::string tag = "$rotina$";
    for (const auto* lista : {&stringParametros, &stringVariaveis, &stringMetodo})
        for (const auto& linha : *lista)
            if (linha.find(tag) != std::string::npos)
                throw EBaseException("A rotina " + getNome() + " contém o marcador " + tag + " no seu texto");
    std::string texto = "CREATE OR REPLACE " + tipoPostgres() + " " + esquema + "." + getNome() + "(";
    for (size_t i = 0; i < stringParametros.size(); ++i)
        texto += (i > 0 ? ", " : "") + stringParametros[i];
    texto += ")" + retornoPostgres() + "\nLANGUAGE plpgsql AS " + tag + "\n";
    if (!stringVariaveis.empty())
    {
        texto += "DECLARE\n";
        for (const auto& linha : stringVariaveis)
            texto += "    " + linha + "\n";
    }
    texto += "BEGIN\n";
    for (const auto& linha : stringMetodo)
        texto += "    " + linha + "\n";
    return texto + "END\n" + tag + ";\n";
}
