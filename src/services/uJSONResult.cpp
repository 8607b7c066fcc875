/*
 * Builds the JSON answer of an operation. Values, data sets, byte streams and list results are
 * turned into JSON and held in the single fResult, which the SetResult overloads replace (the list
 * form adds keys instead) and the AddResult family extends through adicionar. Errors, messages,
 * headers and parameters gather in separate lists until toJson joins them with the result into one
 * document. Since toJson empties fResult, toStream and the getters must be called before it.
 */
#include "uJSONResult.h"

#include "Base64.h"
#include "Formatacao.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uTuvexExceptions.h"
#include "uTuvexListDBResult.h"

#include <algorithm>
#include <sstream>

namespace
{
bool numerico(TFieldType t)
{
    switch (t)
    {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return true;
    default:
        return false;
    }
}

// Names are trimmed and lowercased to match the way dsToJson compares them: " Id, NOME" gives "id"
// and "nome". A blank text gives an empty list, which dsToJson takes as no selection.
std::vector<std::string> nomesCampos(const std::string& campos)
{
    std::vector<std::string> nomes;
    if (Trim(campos).empty())
        return nomes;
    std::stringstream s(campos);
    std::string parte;
    while (std::getline(s, parte, ','))
        nomes.push_back(LowerCase(Trim(parte)));
    return nomes;
}

// Blobs become base64 because JSON text cannot carry arbitrary bytes, and date-times are cut to
// the minute.
TJson valorCampo(TField& f)
{
    if (f.IsNull())
        return nullptr;
    switch (f.DataType())
    {
    case TFieldType::ftBlob:
        return base64(f.AsString());
    case TFieldType::ftDateTime:
        return FormatDateTime("yyyy-mm-dd hh:nn", f.AsDateTime());
    default:
        break;
    }
    // Integer columns also pass through a floating value here, so 5 is written as 5.0; the list
    // form of SetResult writes integers as integers.
    if (numerico(f.DataType()))
        return f.AsFloat();
    return f.AsString();
}

const char* nomeTipo(TTipo t)
{
    // The type's numeric value is the index, so this order must follow the declaration of TTipo; a
    // value beyond the table gives an empty name.
    static const char* nomes[] = {"tcChar",    "tcVarchar",     "tcText",    "tcInt",       "tcLongInt",
                                  "tcAutoInt", "tcAutoLongInt", "tcTime",    "tcTimeStamp", "tcLongText",
                                  "tcBlob",    "tcLongBlob",    "tcDecimal", "tcDate"};
    return static_cast<size_t>(t) < std::size(nomes) ? nomes[t] : "";
}

// Integer and timestamp types report a fixed width whatever size the field declares; other types
// report their own.
int tamanhoTipo(const TCampo& c)
{
    switch (c.getTipo())
    {
    case tcInt:
    case tcAutoInt:
        return 15;
    case tcLongInt:
    case tcAutoLongInt:
        return 38;
    case tcTimeStamp:
        return 16;
    default:
        return c.getTamanho();
    }
}
} // namespace

// Chooses the columns once, then walks the data set from its first row to the end, which moves the
// caller's cursor. Nested queries are filtered row by row and converted by a recursive call.
TJson dsToJson(TDataSet* dataSet, bool asObjeto, const std::map<std::string, TSubCampo*>* subCampos,
               TRegraCampoDs2Json regra, const std::string& campos, bool ignorarNulos)
{
    TJson r = TJson::object();
    // The table form keeps its three keys even without rows, so a reader can rely on them; the
    // object form returns a bare {} without "_dados".
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
    {
        if (!asObjeto)
        {
            r["_cabecalho"] = TJson::object();
            r["_total"] = 0;
            r["_dados"] = TJson::array();
        }
        return r;
    }
    const std::vector<std::string> lista = nomesCampos(campos);
    std::vector<int> tomados;
    for (int i = 0; i < dataSet->FieldCount(); ++i)
    {
        const std::string nome = LowerCase(Trim(dataSet->Fields(i).FieldName()));
        const bool listado = std::find(lista.begin(), lista.end(), nome) != lista.end();
        // An empty list takes all columns under either rule. With columns id, nome, obs and campos
        // "obs", rcIgnorar takes positions 0 and 1, and rcApenas takes 2.
        if (lista.empty() || (regra == rcIgnorar ? !listado : listado))
            tomados.push_back(i);
    }
    if (!asObjeto)
    {
        TJson cab = TJson::object();
        // The header gives the position among the columns taken, not the data set's own index: if
        // id is skipped from id, nome, obs, then nome is 0 and obs is 1.
        for (size_t p = 0; p < tomados.size(); ++p)
            cab[LowerCase(Trim(dataSet->Fields(tomados[p]).FieldName()))] = p;
        r["_cabecalho"] = std::move(cab);
        r["_total"] = dataSet->RecordCount();
    }
    TJson dados = TJson::array();
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
    {
        TJson linha = asObjeto ? TJson::object() : TJson::array();
        for (int i : tomados)
        {
            TField& f = dataSet->Fields(i);
            const std::string nome = LowerCase(Trim(f.FieldName()));
            TJson valor;
            bool colocar = true;
            TSubCampo* sub = nullptr;
            // The map is searched with the field name exactly as the data set gives it, not
            // lowercased, so its keys must match in case.
            if (subCampos)
                if (auto it = subCampos->find(f.FieldName()); it != subCampos->end())
                    sub = it->second;
            if (sub && sub->getConsulta())
            {
                TDataSet* q = sub->getConsulta();
                // The key field must exist under the same name in both data sets; its values are
                // compared as text.
                const std::string chave = dataSet->FieldByName(sub->getCampoChave()).AsString();
                q->setOnFilterRecord(
                    [&](TDataSet& d) { return d.FieldByName(sub->getCampoChave()).AsString() == chave; });
                q->setFiltered(true);
                // No matching rows gives null, and `colocar` stays true, so ignorarNulos does not
                // drop this field.
                if (q->IsEmpty())
                    valor = nullptr;
                else
                {
                    // The key column is left out of the nested rows because the main row already
                    // determines it. No sub-fields are passed on, so nesting stops at one level.
                    TJson aninhado = dsToJson(q, asObjeto, nullptr, rcIgnorar, sub->getCampoChave(), ignorarNulos);
                    // The query has rows at this point, so "_dados" is present in both forms.
                    valor = sub->dadosNoCampo() ? aninhado["_dados"] : aninhado;
                }
                // The handler refers to `chave` and `sub`, which end with this iteration, so it is
                // removed before they go.
                q->setFiltered(false);
                q->setOnFilterRecord(nullptr);
            }
            else if (f.IsNull())
            {
                colocar = !ignorarNulos;
                valor = nullptr;
            }
            else
                valor = valorCampo(f);
            if (!colocar)
                continue;
            if (asObjeto)
                linha[nome] = std::move(valor);
            else
                linha.push_back(std::move(valor));
        }
        dados.push_back(std::move(linha));
    }
    r["_dados"] = std::move(dados);
    return r;
}

TTuvexResult::TTuvexResult() = default;
TTuvexResult::~TTuvexResult() = default;

void TTuvexResult::SetResult(bool valor)
{
    fResult = TJson(valor);
}

void TTuvexResult::SetResult(int64_t valor)
{
    fResult = TJson(valor);
}

void TTuvexResult::SetResult(const std::string& valor)
{
    fResult = TJson(valor);
}

void TTuvexResult::SetResult(TJson valor)
{
    fResult = std::move(valor);
}

void TTuvexResult::SetResult(std::unique_ptr<TDataSet> valor)
{
    // Dropping the old result first means that a conversion that throws leaves the answer with
    // none, not with a stale one.
    fResult.reset();
    fResult = dsToJson(valor.get());
}

void TTuvexResult::SetResult(std::unique_ptr<std::istream> valor)
{
    fResult.reset();
    TJson bytes = TJson::array();
    if (valor)
    {
        // A stream already read to its end carries a failure flag that would make the seek fail,
        // so the flags are cleared before rewinding.
        valor->clear();
        valor->seekg(0);
        char c;
        // The cast through unsigned char keeps bytes within 0 to 255, the range toStream accepts;
        // byte FF becomes 255, not -1. A null stream gives an empty array.
        while (valor->get(c))
            bytes.push_back(static_cast<int>(static_cast<unsigned char>(c)));
    }
    fResult = std::move(bytes);
}

void TTuvexResult::SetResult(std::unique_ptr<TTuvexListDBResult> lista)
{
    if (!lista)
        SetNilResult();
    else
        SetResult(*lista);
}

// Unlike the other overloads, this one does not clear the result first: its parts go in through
// AddResult, so an object already held keeps its other keys.
void TTuvexResult::SetResult(const TTuvexListDBResult& lista)
{
    const auto& header = lista.GetHeader();
    TJson cab = TJson::array();
    for (int i = 0; i < header.Count(); ++i)
    {
        const TTuvexItemHeader* h = header.GetItem(i);
        if (!h)
            continue;
        // A header item may have no field; it is still listed, with an empty type, zero sizes and
        // a null default.
        const TCampo* c = h->GetCampo();
        TJson item = TJson::object();
        item["nome"] = LowerCase(Trim(h->GetFieldID()));
        std::string titulo = Trim(h->GetTitulo());
        // The title falls back from the header's own to the field's title, and then to the field's
        // name.
        if (titulo.empty() && c)
            titulo = Trim(c->getTitulo());
        if (titulo.empty() && c)
            titulo = Trim(c->getNome(true));
        item["titulo"] = titulo;
        item["tipo"] = c ? nomeTipo(c->getTipo()) : "";
        item["tamanho"] = c ? tamanhoTipo(*c) : 0;
        item["precisao"] = c ? c->getPrecisao() : 0;
        if (c && !Trim(c->getDefault()).empty())
            item["default"] = c->getDefault();
        else
            item["default"] = nullptr;
        item["descricao"] = c ? c->getDescricao() : "";
        TJson opcoes = TJson::array();
        if (c && c->listPutProcedure)
        {
            TStrings itens;
            c->listPutProcedure(itens);
            // List lines without an attached object have no code to offer and are left out.
            for (int k = 0; k < itens.Count(); ++k)
                if (const auto* o = itens.Objects(k))
                    opcoes.push_back(TJson{{"valor", o->getCodigo()}, {"descricao", o->getNome()}});
        }
        item["opcoes"] = std::move(opcoes);
        cab.push_back(std::move(item));
    }
    AddResult("_cabecalho", std::move(cab));
    TDataSet* ds = lista.GetDataset();
    AddResult("_total", static_cast<int64_t>(ds && ds->Active() ? ds->RecordCount() : 0));
    // The history key appears only when month, year and process are all filled in.
    if (lista.GetHistMes() != 0 && lista.GetHistAno() != 0 && !Trim(lista.GetHistProcesso()).empty())
        AddResult("_historico", TJson{{"mes", lista.GetHistMes()},
                                      {"ano", lista.GetHistAno()},
                                      {"processo", Trim(lista.GetHistProcesso())}});
    TJson dados = TJson::array();
    if (ds && ds->Active())
        for (ds->First(); !ds->Eof(); ds->Next())
        {
            TJson linha = TJson::array();
            // Rows carry all columns in data set order, including those for which the header has
            // no item.
            for (int i = 0; i < ds->FieldCount(); ++i)
            {
                TField& f = ds->Fields(i);
                if (f.IsNull())
                {
                    linha.push_back(nullptr);
                    continue;
                }
                const TCampo* c = nullptr;
                if (const auto* h = header.GetItem(LowerCase(Trim(f.FieldName()))))
                    c = h->GetCampo();
                const TTipo t = c ? c->getTipo() : tcText;
                const TFieldType ft = f.DataType();
                // The order of the tests matters: a date-time column is written as a date whatever
                // the header says, and a field declared tcDecimal goes out as a float even if its
                // column is an integer, so 3 is written as 3.0.
                if (ft == TFieldType::ftDateTime)
                    linha.push_back(FormatDateTime("yyyy-mm-dd hh:nn", f.AsDateTime()));
                else if (c && t == tcDecimal)
                    linha.push_back(f.AsFloat());
                else if (ft == TFieldType::ftInteger || ft == TFieldType::ftLargeint || ft == TFieldType::ftAutoInc ||
                         (c && (t == tcInt || t == tcLongInt || t == tcAutoInt || t == tcAutoLongInt)))
                    linha.push_back(f.AsInteger());
                else if (ft == TFieldType::ftBlob)
                    linha.push_back(base64EmLinhas(f.AsString(), TQuebraFinal::nao));
                else
                    linha.push_back(f.AsString());
            }
            dados.push_back(std::move(linha));
        }
    AddResult("_dados", std::move(dados));
    auto textos = [](const std::vector<std::string>& v) {
        TJson a = TJson::array();
        for (const auto& s : v)
            a.push_back(Trim(s));
        return a;
    };
    AddResult("_condicoes", textos(lista.GetCondicoes()));
    AddResult("_filtros", textos(lista.GetFiltros()));
    AddResult("_ordenacao", textos(lista.GetOrdenacao()));
    AddResult("_agrupamento", textos(lista.GetAgrupamento()));
    TJson dic = TJson::array();
    const auto& d = lista.GetDicionario();
    // Only the dictionary's names are sent, not the entries behind them.
    for (int i = 0; i < d.Count(); ++i)
        dic.push_back(LowerCase(Trim(d.Name(i))));
    AddResult("_dic", std::move(dic));
}

// Makes sure there is a container to add to. A plain value is discarded: after SetResult(5),
// adding "a" with 1 leaves {"a":1}.
void TTuvexResult::CreateResult()
{
    if (fResult && (fResult->is_object() || fResult->is_array()))
        return;
    fResult = TJson::object();
}

void TTuvexResult::adicionar(const std::string& nome, TJson valor)
{
    CreateResult();
    // In an object a repeated name replaces the earlier value; in an array each call appends a
    // one-key object, so repeats are kept.
    if (fResult->is_object())
        (*fResult)[nome] = std::move(valor);
    else
        fResult->push_back(TJson{{nome, std::move(valor)}});
}

void TTuvexResult::AddResult(const std::string& AAttribute, TJson valor)
{
    adicionar(AAttribute, std::move(valor));
}

void TTuvexResult::AddResult(const std::string& AAttribute, const std::string& valor)
{
    adicionar(AAttribute, TJson(valor));
}

void TTuvexResult::AddResult(const std::string& AAttribute, int64_t valor)
{
    adicionar(AAttribute, TJson(valor));
}

void TTuvexResult::AddResult(const std::string& AAttribute, bool valor)
{
    adicionar(AAttribute, TJson(valor));
}

void TTuvexResult::AddResultDateTime(const std::string& AAttribute, TDateTime valor)
{
    adicionar(AAttribute, FormatDateTime("yyyy-mm-dd hh:nn:ss", valor));
}

void TTuvexResult::AddResultDate(const std::string& AAttribute, TDateTime valor)
{
    // The cast drops the time of day, so an unset date (0), a time alone (0.5) or a negative value
    // gives null, while 1.0 and above is written as a date.
    if (static_cast<int64_t>(valor.value()) > 0)
        adicionar(AAttribute, FormatDateTime("yyyy-mm-dd", valor));
    else
        adicionar(AAttribute, nullptr);
}

void TTuvexResult::AddResult(const std::string& AAttribute, std::unique_ptr<TDataSet> valor)
{
    // Conversion comes before adicionar, so if it throws the result held so far is untouched.
    TJson j = dsToJson(valor.get());
    valor.reset();
    adicionar(AAttribute, std::move(j));
}

void TTuvexResult::AddError(const std::string& pErrorCode, const std::string& pErrorText,
                            const std::string& pErrorReference)
{
    fErrors.AddObject(pErrorCode, std::make_unique<TTuvexResultItem>(pErrorCode, pErrorText, pErrorReference));
}

void TTuvexResult::AddMessage(const std::string& pItemName, const std::string& pMessageText,
                              const std::string& pMessageReference)
{
    fMessages.AddObject(pItemName, std::make_unique<TTuvexResultItem>(pItemName, pMessageText, pMessageReference));
}

void TTuvexResult::AddError(TTuvexMessage* mensagem, bool owned)
{
    // When owned, the message is freed on leaving, even if adding throws; otherwise it stays with
    // the caller. A null message adds nothing.
    std::unique_ptr<TTuvexMessage> dono(owned ? mensagem : nullptr);
    if (mensagem)
        AddError(mensagem->MessageCode(), mensagem->MessageText(), mensagem->ReferenceText());
}

void TTuvexResult::AddMessage(TTuvexMessage* mensagem, bool owned)
{
    // Ownership works as in the AddError overload that takes a message.
    std::unique_ptr<TTuvexMessage> dono(owned ? mensagem : nullptr);
    if (mensagem)
        AddMessage(mensagem->MessageCode(), mensagem->MessageText(), mensagem->ReferenceText());
}

void TTuvexResult::AddHeader(const std::string& nome, const std::string& valor)
{
    fHeaders.AddObject(nome, std::make_unique<TTuvexResultItem>(nome, valor, ""));
}

// Only the pointer is kept, so the JSON value must stay alive and unmoved until toJson has read
// it. A null pointer is written as an empty text.
void TTuvexResult::AddHeader(const std::string& nome, const TJson* valor)
{
    fHeaders.AddObject(nome, std::make_unique<TTuvexResultItem>(nome, valor, ""));
}

void TTuvexResult::AddParam(const std::string& nome, const std::string& valor)
{
    fParams.AddObject(nome, std::make_unique<TTuvexResultItem>(nome, valor, ""));
}

// The value must outlive toJson, as for a JSON header.
void TTuvexResult::AddParam(const std::string& nome, const TJson* valor)
{
    fParams.AddObject(nome, std::make_unique<TTuvexResultItem>(nome, valor, ""));
}

TJson TTuvexResult::toJson()
{
    TJson doc = TJson::object();
    // Headers and parameters become object keys, so of two entries with the same name the later
    // one wins.
    auto valores = [](const TTuvexItemList<TTuvexResultItem>& lista) {
        TJson o = TJson::object();
        for (int i = 0; i < lista.Count(); ++i)
        {
            const auto* item = lista.GetItem(i);
            o[item->ItemName()] =
                item->ItemObject() ? TJson::parse(item->ItemObject()->dump()) : TJson(item->ItemValue());
        }
        return o;
    };
    // Errors and messages become [code, text, reference] triples in an array, which keeps repeated
    // codes and their order.
    auto codigos = [](const TTuvexItemList<TTuvexResultItem>& lista) {
        TJson a = TJson::array();
        for (int i = 0; i < lista.Count(); ++i)
        {
            const auto* item = lista.GetItem(i);
            a.push_back(TJson::array({item->ItemName(), item->ItemValue(), item->ItemReference()}));
        }
        return a;
    };
    // Empty lists leave their key out of the document, whereas "result" is written in all cases.
    if (fHeaders.Count() > 0)
        doc["_framework"] = valores(fHeaders);
    if (fParams.Count() > 0)
        doc["_params"] = valores(fParams);
    if (fErrors.Count() > 0)
        doc["_erro"] = codigos(fErrors);
    if (fMessages.Count() > 0)
        doc["_msg"] = codigos(fMessages);
    // An answer without a result is written as {}, not as null.
    if (!fResult)
        fResult = TJson::object();
    doc["result"] = std::move(*fResult);
    // Moving the JSON out leaves the optional still engaged, so it is reset to make the getters
    // report no result. A second call would repeat the lists but give "result" as {}.
    fResult.reset();
    return doc;
}

// Reverses the stream form of SetResult: [72,105] gives "Hi" and an empty array gives an empty
// string. A missing result or one that is not an array throws.
std::string TTuvexResult::toStream() const
{
    std::string bytes;
    if (!fResult || !fResult->is_array())
        throw EConvertError("Cannot convert JSON input into a stream");
    for (const auto& e : *fResult)
    {
        // The type is tested before the value is read as an integer; 1.5, "7", -1 and 256 are all
        // refused, and one bad element rejects the whole result.
        if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 255)
            throw EConvertError("Cannot convert JSON input into a stream");
        bytes.push_back(static_cast<char>(e.get<int>()));
    }
    return bytes;
}
