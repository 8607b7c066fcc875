/*
 * Collects types, declarations and routines and writes them out in two forms: Oracle package text
 * (header plus body) and a PostgreSQL schema. The Add methods fill the lists, and the text getters
 * walk them in the order of adding without changing them. GetSignature is shared by the Oracle
 * header and body, which keeps the two declarations of a routine identical. GetName is the single
 * source of the full name, and the context name is derived from it.
 */
#include "uPackage.h"

#include <typeinfo>

#include "Texto.h"
#include "uExceptions.h"

namespace
{
const std::string CRLF = "\r\n";
const std::string PREFIXO = "pck_kv9_";

bool ehProcedure(const TStoredMethod* metodo)
{
    // typeid compares the exact class, so an object of a class derived from TStoredProcedure does
    // not count; a null pointer gives false.
    return metodo && typeid(*metodo) == typeid(TStoredProcedure);
}

bool ehFunction(const TStoredMethod* metodo)
{
    return metodo && typeid(*metodo) == typeid(TStoredFunction);
}
} // namespace

TPackage::TPackageType::TPackageType(std::string name, std::string typeIs, std::string typeOf,
                                     TPackageMethodVisibility visibility)
    : fName(std::move(name)), fTypeIs(std::move(typeIs)), fTypeOf(std::move(typeOf)), fVisibility(visibility)
{
}

std::string TPackage::TPackageType::ToString() const
{
    // With name "tLista", typeIs "table" and typeOf "number" this gives "type tLista is table of
    // number;". An empty typeOf leaves the "of" part out.
    std::string texto = "type " + fName + " is " + fTypeIs;
    if (!fTypeOf.empty())
        texto += " of " + fTypeOf;
    return texto + ";";
}

TPackage::TPackageMethodDef::TPackageMethodDef(std::unique_ptr<TStoredMethod> method,
                                               TPackageMethodVisibility visibility)
    : fVisibility(visibility), fMethod(std::move(method))
{
}

std::string TPackage::TPackageMethodDef::GetSignature() const
{
    std::string texto;
    // A routine that is neither exactly a procedure nor exactly a function has no signature and
    // gives an empty text. Without parameters the parentheses are left out altogether, as PL/SQL
    // does not accept an empty pair.
    if (ehProcedure(fMethod.get()))
        texto = "procedure " + fMethod->getNome();
    else if (ehFunction(fMethod.get()))
        texto = "function " + fMethod->getNome();
    else
        return "";
    const auto& parametros = fMethod->getStringParametros();
    if (!parametros.empty())
    {
        texto += "( ";
        for (size_t i = 0; i < parametros.size(); ++i)
            texto += (i > 0 ? ", " : "") + parametros[i];
        texto += " )";
    }
    if (auto* funcao = dynamic_cast<const TStoredFunction*>(fMethod.get()))
        texto += " RETURN " + funcao->getReturnType();
    return texto;
}

TPackage::TPackage(const std::string& name, bool hasContext)
    : fName(StringReplace(Trim(name), PREFIXO, "", rfReplaceAll)), fHasContext(hasContext)
{
}

void TPackage::AddType(const std::string& name, const std::string& typeIs, const std::string& typeOf,
                       TPackageMethodVisibility visibility)
{
    // The check runs before the insertion, so a refused type leaves the list as it was. Public and
    // private types share one set of names.
    for (const auto& tipo : fTypeList)
        if (SameText(tipo->GetName(), name))
            throw EBaseException("O tipo " + QuotedStr(name) + " informado já foi adicionado ao package " +
                                     GetName());
    fTypeList.push_back(std::make_unique<TPackageType>(name, typeIs, typeOf, visibility));
}

void TPackage::AddStatment(const std::string& declaration, TPackageMethodVisibility visibility)
{
    (visibility == vPrivate ? fPrivateStatementList : fPublicStatementList).push_back(declaration);
}

TStoredProcedure* TPackage::AddProcedure(std::unique_ptr<TStoredProcedure> storedProc,
                                         TPackageMethodVisibility visibility)
{
    // The plain pointer is read before the move, because storedProc is empty afterwards. It stays
    // valid while the package lives: growth of fMethods moves the owning pointers, not the routine
    // itself.
    auto* metodo = storedProc.get();
    if (metodo)
        fMethods.push_back(std::make_unique<TPackageMethodDef>(std::move(storedProc), visibility));
    return metodo;
}

TStoredFunction* TPackage::AddFunction(std::unique_ptr<TStoredFunction> storedFunc,
                                       TPackageMethodVisibility visibility)
{
    auto* metodo = storedFunc.get();
    if (metodo)
        fMethods.push_back(std::make_unique<TPackageMethodDef>(std::move(storedFunc), visibility));
    return metodo;
}

std::string TPackage::GetName() const
{
    return PREFIXO + fName;
}

std::string TPackage::GetSpecSQL() const
{
    std::string texto = "create or replace package " + GetName() + " is" + CRLF;
    // Types come first, then declarations, then routines, since PL/SQL needs a name declared
    // before it is used.
    for (const auto& tipo : fTypeList)
        if (tipo->GetVisibility() == vPublic)
            texto += "  " + tipo->ToString() + CRLF;
    if (!fPublicStatementList.empty())
    {
        texto += CRLF;
        for (const auto& declaracao : fPublicStatementList)
            texto += "  " + declaracao + ";" + CRLF;
    }
    for (const auto& metodo : fMethods)
        if (metodo->Visibility() == vPublic)
            texto += "  " + metodo->GetSignature() + ";" + CRLF;
    return texto + "end;" + CRLF;
}

std::string TPackage::GetBodySQL() const
{
    std::string texto = "create or replace package body " + GetName() + " is" + CRLF + CRLF;
    for (const auto& tipo : fTypeList)
        if (tipo->GetVisibility() == vPrivate)
            texto += "  " + tipo->ToString() + CRLF;
    if (!fPrivateStatementList.empty())
    {
        texto += CRLF;
        for (const auto& declaracao : fPrivateStatementList)
            texto += "  " + declaracao + ";" + CRLF;
    }
    // Public and private routines are both written here, as the body must implement what the
    // header declares. Private ones get no forward declaration, so a private routine has to be
    // added before the routines that call it.
    for (const auto& def : fMethods)
    {
        // AddProcedure and AddFunction store no null routine, so the pointer can be dereferenced.
        const TStoredMethod& metodo = *def->StoredMethod();
        texto += CRLF;
        texto += "  " + def->GetSignature() + " is" + CRLF;
        // The transaction line belongs to the declaration part, ahead of the variables and before
        // "begin".
        if (!metodo.getTransacao().empty())
            texto += "    " + metodo.getTransacao() + CRLF;
        for (const auto& linha : metodo.getStringVariaveis())
            texto += "    " + linha + CRLF;
        texto += "  begin" + CRLF + CRLF;
        for (const auto& linha : metodo.getStringSql())
            texto += "    " + linha + CRLF;
        texto += CRLF + "  end;" + CRLF;
    }
    return texto + CRLF + "end;" + CRLF;
}

std::string TPackage::ToString() const
{
    return GetSpecSQL() + CRLF + GetBodySQL();
}

std::string TPackage::GetPostgresSQL() const
{
    // The refusal comes before any text is built. Visibility is not looked at below, so private
    // routines are written into the schema like the public ones.
    if (!fPrivateStatementList.empty() || !fPublicStatementList.empty())
        throw EBaseException("O package " + GetName() + " tem declarações que o PostgreSQL não guarda por sessão");
    std::string texto = "CREATE SCHEMA IF NOT EXISTS " + GetName() + ";\n";
    for (const auto& def : fMethods)
        if (ehProcedure(def->StoredMethod()) || ehFunction(def->StoredMethod()))
            texto += "\n" + def->StoredMethod()->GetPostgresCode(GetName());
    return texto;
}

const TPackage::TPackageMethodDef* TPackage::GetStoredMethodDefByName(const std::string& name) const
{
    // Case is ignored and the first match in order of adding wins. For overloads that share a
    // name, such as the five "lgu" procedures of the util package, this gives the one added first.
    const std::string procurado = LowerCase(name);
    for (const auto& def : fMethods)
    {
        const TStoredMethod* metodo = def->StoredMethod();
        if ((ehProcedure(metodo) || ehFunction(metodo)) && LowerCase(Trim(metodo->getNome())) == procurado)
            return def.get();
    }
    return nullptr;
}

TStoredMethod* TPackage::GetProcedure(const std::string& name) const
{
    const auto* def = GetStoredMethodDefByName(name);
    // No match gives nullptr, which the caller has to test for.
    return def ? def->StoredMethod() : nullptr;
}

TStoredMethod* TPackage::GetFunction(const std::string& name) const
{
    return GetProcedure(name);
}

std::string TPackage::GetContext() const
{
    const std::string nome = GetName();
    // The search runs on a lower-cased copy and the cut on the name itself, whose positions are
    // the same. "pck_kv9_util" gives pos 0, and skipping the four characters of "pck_" yields
    // "ctx_kv9_util".
    const auto pos = LowerCase(nome).find("pck_");
    if (pos == std::string::npos)
        return nome;
    return nome.substr(0, pos) + "ctx_" + nome.substr(pos + 4);
}

std::string TPackage::GetContextSQL() const
{
    // Only builds the statement; it neither runs it nor looks at fHasContext.
    return "insert into contextos_kv9( contexto, conteudo ) values( '" + GetContext() + "', null )";
}
