#include "ApiBusinessAbstract.h"

#include "Formatacao.h"
#include "Texto.h"
#include "uApiCommons.h"
#include "uTuvexExceptions.h"
#include "uTuvexListDBResult.h"

namespace
{
std::string chaveParametro(const std::string& nome)
{
    return LowerCase(Trim(nome));
}
} // namespace

TApiAbstractBusiness::TApiAbstractBusiness(bool p2Plano) : f2Plano(p2Plano) {}

TApiAbstractBusiness::~TApiAbstractBusiness() = default;

void TApiAbstractBusiness::addParameter(const std::string& pName, const Variant& pValue)
{
    addParameter(pName, std::make_unique<TTuvexVariantValue>(pValue));
}

void TApiAbstractBusiness::addParameter(const std::string& pName, std::unique_ptr<TTuvexValue> pValue)
{
    const std::string nome = chaveParametro(pName);
    if (fParameters.ContainsKey(nome))
        return;
    fParameters.AddObject(nome, std::move(pValue));
}

void TApiAbstractBusiness::addParameter(const std::string& pName, const TJson* pValue)
{
    addParameter(pName, std::make_unique<TTuvexJSONValue>(pValue));
}

void TApiAbstractBusiness::loadParameters(const TTuvexItemList<TTuvexValue>& pParams)
{
    for (int i = 0; i < pParams.Count(); ++i)
    {
        const TTuvexValue* v = pParams.GetItem(i);
        if (const auto* j = dynamic_cast<const TTuvexJSONValue*>(v))
            addParameter(pParams.Name(i), std::make_unique<TTuvexJSONValue>(j->GetJSONValue()));
        else if (v)
            addParameter(pParams.Name(i), std::make_unique<TTuvexVariantValue>(v->GetValue()));
    }
}

bool TApiAbstractBusiness::paramIsEmpty(const std::string& nome) const
{
    const TTuvexValue* v = fParameters.GetItem(chaveParametro(nome));
    return !v || v->IsEmpty();
}

std::string TApiAbstractBusiness::paramAsString(const std::string& nome) const
{
    if (paramIsEmpty(nome))
        return "";
    const TTuvexValue* v = fParameters.GetItem(chaveParametro(nome));
    return v->IsObject() ? "" : v->AsString();
}

int TApiAbstractBusiness::paramAsInteger(const std::string& nome) const
{
    if (paramIsEmpty(nome))
        return 0;
    int64_t n = 0;
    if (!TryStrToInt(Trim(paramAsString(nome)), n) || n < INT32_MIN || n > INT32_MAX)
        return 0;
    return static_cast<int>(n);
}

TDateTime TApiAbstractBusiness::paramAsDateTime(const std::string& nome) const
{
    if (paramIsEmpty(nome))
        return TDateTime();
    const TTuvexValue* v = fParameters.GetItem(chaveParametro(nome));
    if (!v->IsObject())
    {
        const Variant valor = v->GetValue();
        if (valor.tipo() == TVarType::varDate)
            return valor.asDateTime();
    }
    TDateTime r;
    if (!TApiCommonsUtils::TryStrDateToDateTime(paramAsString(nome), r))
        return TDateTime();
    return r;
}

void TApiAbstractBusiness::addError(const std::string& pItemName, const std::string& pItemMessage,
                                    const std::string& pItemReference)
{
    const std::string referencia = Trim(pItemReference).empty() ? GetName() : pItemReference;
    fErrors.AddObject(pItemName, std::make_unique<TTuvexResultItem>(pItemName, pItemMessage, referencia));
}

void TApiAbstractBusiness::addMessage(const std::string& pItemName, const std::string& pItemMessage,
                                      const std::string& pItemReference)
{
    const std::string codigo = Trim(pItemName);
    if (codigo.empty() || Trim(pItemMessage).empty())
        return;
    for (int i = 0; i < fMessages.Count(); ++i)
        if (LowerCase(Trim(fMessages.Name(i))) == LowerCase(codigo))
            return;
    const std::string referencia = Trim(pItemReference).empty() ? GetName() : pItemReference;
    fMessages.AddObject(pItemName, std::make_unique<TTuvexResultItem>(pItemName, pItemMessage, referencia));
}

void TApiAbstractBusiness::execute()
{
    try
    {
        clearErrors();
        clearMessages();
        PrepareBusiness();
        ExecValidation();
        if (hasErrors())
            throw EInvalidRequestException(MSG_NAO_VALIDADO);
        BeforeExecMethod();
        ExecMethod();
        SetStatus(true);
        AfterExecMethod();
    }
    catch (...)
    {
        SetStatus(false);
        throw;
    }
}

void TApiAbstractBusiness::ExecuteJSONValidation()
{
    try
    {
        clearErrors();
        clearMessages();
        PrepareBusiness();
        if (!ExecJSONValidation())
            throw EInvalidRequestException(MSG_NAO_VALIDADO);
        SetStatus(true);
    }
    catch (...)
    {
        SetStatus(false);
        if (!f2Plano)
            throw;
    }
}

bool TApiAbstractBusiness::isValidated()
{
    clearErrors();
    clearMessages();
    ExecValidation();
    return getStatus();
}

void TApiAbstractBusiness::ExecValidation()
{
    if (!isUsuarioAutorizado())
        addError("A01", "Token de acesso não autorizado", "");
}

bool TApiAbstractBusiness::isUsuarioAutorizado()
{
    const std::string login = LowerCase(TApiCommonsSessao::getUsuarioLogin());
    return login != "integra_pelvano" && login != "integra_tarsilo";
}

void TApiAbstractBusiness::addValorChave(const std::string& chave, TValor objeto)
{
    for (auto& e : fValueList)
        if (LowerCase(e.chave) == LowerCase(chave))
        {
            e.valor = std::move(objeto);
            e.data = false;
            return;
        }
    fValueList.push_back({chave, std::move(objeto), false});
}

void TApiAbstractBusiness::addDataChave(const std::string& chave, TDateTime data)
{
    addValorChave(chave, TValor(data));
    for (auto& e : fValueList)
        if (LowerCase(e.chave) == LowerCase(chave))
            e.data = true;
}

const TApiAbstractBusiness::TEntradaValor* TApiAbstractBusiness::valor(const std::string& chave) const
{
    for (const auto& e : fValueList)
        if (LowerCase(e.chave) == LowerCase(chave))
            return &e;
    return nullptr;
}

int TApiAbstractBusiness::AsInteger(const std::string& AAttribute) const
{
    return static_cast<int>(AsInt64(AAttribute));
}

int64_t TApiAbstractBusiness::AsInt64(const std::string& AAttribute) const
{
    const auto* e = valor(AAttribute);
    return e && std::holds_alternative<int64_t>(e->valor) ? std::get<int64_t>(e->valor) : 0;
}

std::string TApiAbstractBusiness::AsString(const std::string& AAttribute) const
{
    const auto* e = valor(AAttribute);
    return e && std::holds_alternative<std::string>(e->valor) ? std::get<std::string>(e->valor) : "";
}

TTuvexListDBResult* TApiAbstractBusiness::AsListDBResult(const std::string& AAttribute) const
{
    const auto* e = valor(AAttribute);
    return e && std::holds_alternative<std::shared_ptr<TTuvexListDBResult>>(e->valor)
               ? std::get<std::shared_ptr<TTuvexListDBResult>>(e->valor).get()
               : nullptr;
}

TTuvexResult& TApiAbstractBusiness::getReturn()
{
    if (!fCurrentResult)
    {
        fCurrentResult = std::make_unique<TTuvexResult>();
        TTuvexResult& r = *fCurrentResult;
        bool algum = false;
        for (auto& e : fValueList)
        {
            const bool todo = e.chave == CHAVE_RESULTADO;
            if (std::holds_alternative<std::monostate>(e.valor))
                continue;
            algum = true;
            if (auto* i = std::get_if<int64_t>(&e.valor))
                todo ? r.SetResult(*i) : r.AddResult(e.chave, *i);
            else if (auto* s = std::get_if<std::string>(&e.valor))
                todo ? r.SetResult(*s) : r.AddResult(e.chave, *s);
            else if (auto* b = std::get_if<bool>(&e.valor))
                todo ? r.SetResult(*b) : r.AddResult(e.chave, *b);
            else if (auto* j = std::get_if<TJson>(&e.valor))
                todo ? r.SetResult(*j) : r.AddResult(e.chave, *j);
            else if (auto* d = std::get_if<std::shared_ptr<TDataSet>>(&e.valor))
            {
                // The data set passes to the answer, which frees it once serialised.
                TJson ds = dsToJson(d->get());
                d->reset();
                todo ? r.SetResult(std::move(ds)) : r.AddResult(e.chave, std::move(ds));
            }
            else if (auto* l = std::get_if<std::shared_ptr<TTuvexListDBResult>>(&e.valor))
            {
                // The list passes to the answer, which frees it once serialised.
                if (*l)
                    r.SetResult(**l);
                l->reset();
            }
            else if (auto* st = std::get_if<std::shared_ptr<std::istream>>(&e.valor))
            {
                TJson bytes = TJson::array();
                if (*st)
                {
                    (*st)->clear();
                    (*st)->seekg(0);
                    char c;
                    while ((*st)->get(c))
                        bytes.push_back(static_cast<int>(static_cast<unsigned char>(c)));
                }
                st->reset();
                r.SetResult(std::move(bytes));
            }
            else if (auto* dt = std::get_if<TDateTime>(&e.valor))
                e.data ? r.AddResultDate(e.chave, *dt) : r.AddResultDateTime(e.chave, *dt);
        }
        if (!algum)
            r.SetResult(getStatus());
    }
    fCurrentResult->ClearErrors();
    for (int i = 0; i < fErrors.Count(); ++i)
    {
        const auto* e = fErrors.GetItem(i);
        fCurrentResult->AddError(e->ItemName(), e->ItemValue(), e->ItemReference());
    }
    fCurrentResult->ClearMessages();
    for (int i = 0; i < fMessages.Count(); ++i)
    {
        const auto* m = fMessages.GetItem(i);
        fCurrentResult->AddMessage(m->ItemName(), m->ItemValue(), m->ItemReference());
    }
    return *fCurrentResult;
}
