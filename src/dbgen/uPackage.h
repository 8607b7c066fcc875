#pragma once
// A PL/SQL package held as data: types, plain declarations and routines, each public or private, in the order they
// were added; it writes the package header (its declarations) and body texts from them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uStoredMethod.h"

enum TPackageMethodVisibility
{
    vPublic,
    vPrivate,
};

class TPackage
{
public:
    class TPackageType
    {
    public:
        TPackageType(std::string name, std::string typeIs, std::string typeOf, TPackageMethodVisibility visibility);
        const std::string& GetName() const { return fName; }
        const std::string& GetTypeIs() const { return fTypeIs; }
        const std::string& GetTypeOf() const { return fTypeOf; }
        TPackageMethodVisibility GetVisibility() const { return fVisibility; }
        std::string ToString() const;

    private:
        std::string fName;
        std::string fTypeIs;
        std::string fTypeOf;
        TPackageMethodVisibility fVisibility;
    };

    class TPackageMethodDef
    {
    public:
        TPackageMethodDef(std::unique_ptr<TStoredMethod> method, TPackageMethodVisibility visibility);
        TStoredMethod* StoredMethod() const { return fMethod.get(); }
        TPackageMethodVisibility Visibility() const { return fVisibility; }
        std::string GetSignature() const;

    private:
        TPackageMethodVisibility fVisibility;
        std::unique_ptr<TStoredMethod> fMethod;
    };

    explicit TPackage(const std::string& name, bool hasContext = false);

    void AddType(const std::string& name, const std::string& typeIs, const std::string& typeOf,
                 TPackageMethodVisibility visibility);
    // The declaration is given without its closing semicolon.
    void AddStatment(const std::string& declaration, TPackageMethodVisibility visibility);
    // The package takes the routine over and hands back a pointer to it; nothing is added for none.
    TStoredProcedure* AddProcedure(std::unique_ptr<TStoredProcedure> storedProc, TPackageMethodVisibility visibility);
    TStoredFunction* AddFunction(std::unique_ptr<TStoredFunction> storedFunc, TPackageMethodVisibility visibility);

    std::string GetName() const;
    std::string GetSpecSQL() const;
    std::string GetBodySQL() const;
    std::string ToString() const;
    // The package as PostgreSQL: a schema of the package's name holding one function or procedure per routine, in
    // the order of the routines. Types are PL/SQL only and have no PostgreSQL form; a package with declarations
    // (package variables) is refused, as nothing would keep their state.
    std::string GetPostgresSQL() const;
    bool Empty() const { return fMethods.empty(); }

    const TPackageMethodDef* GetStoredMethodDefByName(const std::string& name) const;
    // Both look a routine up by name alone, whatever its kind.
    TStoredMethod* GetProcedure(const std::string& name) const;
    TStoredMethod* GetFunction(const std::string& name) const;

    bool HasContext() const { return fHasContext; }
    std::string GetContext() const;
    std::string GetContextSQL() const;

private:
    std::vector<std::string> fPrivateStatementList;
    std::vector<std::string> fPublicStatementList;
    std::vector<std::unique_ptr<TPackageType>> fTypeList;
    std::vector<std::unique_ptr<TPackageMethodDef>> fMethods;
    std::string fName;
    bool fHasContext;
};

// Builds a new package text model; the caller owns the result.
using TGetPackage = std::function<std::unique_ptr<TPackage>()>;
