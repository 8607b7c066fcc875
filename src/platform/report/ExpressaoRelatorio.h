#pragma once
// The expressions of report templates: field and parameter references, arithmetic, text concatenation, comparisons,
// if() and the functions an application registers. An expression is compiled once when its template loads (calls are
// checked against the declared argument lists then) and evaluated many times by the prints that share the template.
#include "Variant.h"
#include "uExceptions.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A template that cannot be used: bad JSON, a limit passed, a band or element the engine does not know, an expression
// that does not compile. The message is Portuguese and names the band or element at fault.
class EModeloRelatorio : public EKV9Exception
{
public:
    using EKV9Exception::EKV9Exception;
};

// A print that cannot go on with the data it was given (a parameter or field the template and the data disagree on).
class ERelatorio : public EKV9Exception
{
public:
    using EKV9Exception::EKV9Exception;
};

enum class TTipoValorRelatorio
{
    tvTexto,
    tvInteiro,
    tvReal,
    tvMoeda,
    tvLogico,
    tvData,
    tvQualquer
};

// What a function declares: its argument types in order and its result, read from a declaration text in the
// script language's form: "function Nome(const a: String; b, c: Integer): String;".
struct TAssinaturaFuncao
{
    std::string nome;
    std::vector<TTipoValorRelatorio> argumentos;
    TTipoValorRelatorio resultado = TTipoValorRelatorio::tvQualquer;
};
TAssinaturaFuncao lerDeclaracaoFuncao(std::string_view declaracao);

using TFuncaoRelatorio = std::function<Variant(const std::vector<Variant>& argumentos)>;

// The functions templates may call. Filled once before any template loads and only read afterwards, so prints on
// several threads share it without a lock.
class TRegistroFuncoesRelatorio
{
public:
    struct TEntrada
    {
        std::string nome;
        std::string declaracao;
        TAssinaturaFuncao assinatura;
        TFuncaoRelatorio funcao;
    };

    // Registering a name again replaces its entry. Names are matched without regard to case.
    void registrar(const std::string& nome, std::string_view declaracao, TFuncaoRelatorio funcao);
    const TEntrada* procurar(std::string_view nome) const;
    std::vector<std::string> nomes() const;

private:
    std::map<std::string, TEntrada> fEntradas;
};

// Where an evaluation reads its fields (by the slot the compiled template gave each distinct reference) and
// parameters (by name, as declared).
class TFonteValores
{
public:
    virtual ~TFonteValores() = default;
    virtual Variant campo(int slot) const = 0;
    virtual Variant parametro(const std::string& nome) const = 0;
};

// A field reference: a pipeline name and a field name, both without regard to case.
struct TReferenciaCampo
{
    std::string pipeline;
    std::string campo;
};

// Collects the distinct field references of the expressions of one template, so a print resolves each field once.
class TTabelaCampos
{
public:
    int slot(const std::string& pipeline, const std::string& campo);
    const std::vector<TReferenciaCampo>& referencias() const { return fReferencias; }

private:
    std::vector<TReferenciaCampo> fReferencias;
};

struct TNoExpressao;

class TExpressao
{
public:
    // `pipelinePadrao` is the pipeline a bare field name belongs to. Parameters are written "param:Nome".
    static std::shared_ptr<const TExpressao> compilar(std::string_view texto, const std::string& pipelinePadrao,
                                                      const TRegistroFuncoesRelatorio& funcoes, TTabelaCampos& campos);
    ~TExpressao();
    Variant avaliar(const TFonteValores& fonte) const;
    // The parameters the expression reads, so the loader can check they are declared.
    const std::vector<std::string>& parametros() const { return fParametros; }
    const std::string& texto() const { return fTexto; }
    // The slot of the field when the expression is that field alone (its text is then the field's display text),
    // else -1.
    int slotCampoUnico() const;

private:
    TExpressao() = default;
    std::string fTexto;
    std::unique_ptr<TNoExpressao> fRaiz;
    std::vector<std::string> fParametros;
};

// Values as the report shows them: dates "dd/mm/yyyy", numbers with "," as decimal separator, flags "True"/"False".
std::string textoValorRelatorio(const Variant& v);
