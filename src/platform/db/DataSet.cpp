/*
 * Holds a table of rows in memory with a cursor, and carries reads, edits, filtering, ordering and
 * searches over it. Stored rows keep their number for as long as they are held: fValores has their
 * cells, fExcluida marks the deleted ones, and fVisiveis lists the numbers of the rows that pass
 * the filter, in index order, with fPos pointing into that list. Open and CreateDataSet build the
 * fields and the visible list; Append or Edit then fills fBuffer, field writes go to that buffer,
 * and Post hands it to gravarRegistro before storing it. A field holds no value of its own but
 * asks valorAtual, which chooses between the row under the filter, the buffer and the cursor's
 * row. Repeated exact searches use hash indexes of row numbers, which edits must keep in step with
 * the cells.
 */
#include "DataSet.h"

#include "Formatacao.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace
{

// One shared null that lives as long as the program, so that valorAtual and valorOriginal can
// answer by reference when there is no row to point into.
const Variant& nulo()
{
    static const Variant v = Variant::Null();
    return v;
}

bool ehTexto(TFieldType t)
{
    return t == TFieldType::ftString || t == TFieldType::ftMemo || t == TFieldType::ftBlob ||
           t == TFieldType::ftUnknown;
}

// Converts a value to what a field of type `t` holds.
Variant converter(const Variant& v, TFieldType t)
{
    if (v.isNullOrEmpty())
        return Variant::Null();
    // Blank text given to a number, date or flag field means no value, so it becomes null here
    // instead of reaching a numeric conversion; a text field keeps its empty string.
    if (!ehTexto(t) && v.tipo() == TVarType::varString && v.asString().empty())
        return Variant::Null();
    switch (t)
    {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
        return Variant(v.asInteger());
    case TFieldType::ftBoolean:
        return Variant(v.asBool());
    case TFieldType::ftFloat:
        return Variant(v.asDouble());
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return Variant(v.asCurrency());
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return Variant(v.asDateTime());
    default:
        return v.tipo() == TVarType::varString ? v : Variant(v.asString());
    }
}

// Splits a list of field names at ";", trimming spaces and dropping empty names: "A; B;;C" gives
// A, B and C. For a name made only of spaces both searches answer npos; the first erase then
// clears it, and npos + 1 wraps to 0 in the second.
std::vector<std::string> separarCampos(const std::string& lista)
{
    std::vector<std::string> r;
    size_t i = 0;
    while (i <= lista.size())
    {
        size_t f = lista.find(';', i);
        if (f == std::string::npos)
            f = lista.size();
        std::string nome = lista.substr(i, f - i);
        nome.erase(0, nome.find_first_not_of(' '));
        nome.erase(nome.find_last_not_of(' ') + 1);
        if (!nome.empty())
            r.push_back(nome);
        // After the last name f is the list's size, so i becomes size + 1 and the loop ends; a
        // list ending in ";" makes one more pass, which yields an empty name and is dropped.
        i = f + 1;
    }
    return r;
}

// One searched value of Locate, prepared once for the whole search.
struct TChaveBusca
{
    bool nula = false;    // only null cells match
    bool nenhuma = false; // no cell matches: a value the field's type cannot hold
    bool texto = false;
    std::string textoBusca;
    Variant valor; // converted to the field's type
};

// Conversion, and lower-casing when asked for, happen once here and not for each row. A conversion
// that throws EConvertError marks the key as matching nothing, so Locate answers false instead of
// failing.
TChaveBusca prepararChave(const Variant& procurado, TFieldType tipo, TLocateOptions opcoes)
{
    TChaveBusca c;
    if (procurado.isNullOrEmpty())
    {
        c.nula = true;
        return c;
    }
    if (ehTexto(tipo))
    {
        c.texto = true;
        c.textoBusca = procurado.asString();
        if (opcoes & static_cast<int>(TLocateOption::loCaseInsensitive))
            c.textoBusca = AnsiLowerCase(c.textoBusca);
        return c;
    }
    try
    {
        c.valor = converter(procurado, tipo);
    }
    catch (const EConvertError&)
    {
        c.nenhuma = true;
    }
    return c;
}

// Whether a cell equals the searched value. Null equals null only; a text field compares text (the options apply);
// any other field compares the searched value converted to its type, and a value it cannot hold equals nothing.
bool confere(const Variant& campo, const TChaveBusca& c, TLocateOptions opcoes)
{
    // When either side is null the answer is settled here: true only if both are, so the
    // comparisons below see a real cell and a real searched value.
    if (c.nula || campo.isNullOrEmpty())
        return c.nula && campo.isNullOrEmpty();
    if (c.nenhuma)
        return false;
    if (c.texto)
    {
        std::string a = campo.asString();
        if (opcoes & static_cast<int>(TLocateOption::loCaseInsensitive))
            a = AnsiLowerCase(a);
        // Compares only the beginning of the cell: "Sil" finds "Silva", while the cell "Si" does
        // not match since it is shorter than the searched text.
        if (opcoes & static_cast<int>(TLocateOption::loPartialKey))
            return a.compare(0, c.textoBusca.size(), c.textoBusca) == 0;
        return a == c.textoBusca;
    }
    return c.valor == campo;
}

constexpr uint64_t HASH_NULO = 0x9e3779b97f4a7c15ULL;
// Below this many stored rows a search just reads them all.
constexpr size_t MIN_LINHAS_INDICE = 64;
// With an index order, the candidates of one key are placed one by one; past this many, reading the rows is cheaper.
constexpr size_t MAX_CANDIDATOS_ORDENADOS = 64;

// Folds one field's hash into the row's running hash. The result depends on the order of the
// calls, so Locate and hashDaLinha must both go through the fields in the index's order and start
// from 0.
uint64_t misturar(uint64_t h, uint64_t v)
{
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// The hash of a value as Locate compares it with a field of type `tipo`: a text field's by its text, any other by its
// number, which values comparing equal share (of one kind, or two number-like kinds compared by number). A non-text
// field's value held as text compares by text, which no number follows: answers false.
bool hashValor(const Variant& v, TFieldType tipo, uint64_t& h)
{
    if (v.isNullOrEmpty())
    {
        h = HASH_NULO;
        return true;
    }
    if (ehTexto(tipo))
    {
        h = std::hash<std::string>{}(v.asString());
        return true;
    }
    if (v.tipo() == TVarType::varString)
        return false;
    double d = v.asDouble();
    // Both zeros compare equal but differ in their sign bit, and the hash is taken from the bits;
    // without this, a search for 0 would miss a cell holding -0.
    if (d == 0)
        d = 0; // -0 equals 0
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    h = std::hash<uint64_t>{}(bits);
    return true;
}

// The order of two values of a field: null first, text by its bytes, anything else (numbers, money, dates, flags)
// by value.
int compararValores(const Variant& a, const Variant& b)
{
    // Gives -1 when only a is null (0 - 1), 1 when only b is, and 0 when both are, which puts
    // nulls first.
    if (a.isNullOrEmpty() || b.isNullOrEmpty())
        return static_cast<int>(!a.isNullOrEmpty()) - static_cast<int>(!b.isNullOrEmpty());
    if (a.tipo() == TVarType::varString || b.tipo() == TVarType::varString)
    {
        const int r = a.asString().compare(b.asString());
        return (r > 0) - (r < 0);
    }
    // Two money values are compared as money, without passing through double, where large amounts
    // that differ slightly could round to the same number.
    if (a.tipo() == TVarType::varCurrency && b.tipo() == TVarType::varCurrency)
        return a.asCurrency() < b.asCurrency() ? -1 : static_cast<int>(b.asCurrency() < a.asCurrency());
    const double x = a.asDouble(), y = b.asDouble();
    return x < y ? -1 : static_cast<int>(y < x);
}

} // namespace

// ---- TField ---------------------------------------------------------------------------------------------------------

const Variant& TField::Value() const
{
    // The value is looked up at each call, so one TField follows the cursor, the edit buffer and
    // the row under the filter without being refreshed.
    return fDataSet->valorAtual(fIndice);
}
bool TField::IsNull() const
{
    return Value().isNullOrEmpty();
}
std::string TField::AsString() const
{
    return Value().asString();
}
int64_t TField::AsInteger() const
{
    // A null reads as 0 here; the float, money, date and boolean readers likewise answer their
    // type's zero, empty or false value. Callers that must tell null from zero have to ask IsNull.
    return IsNull() ? 0 : Value().asInteger();
}
double TField::AsFloat() const
{
    return IsNull() ? 0.0 : Value().asDouble();
}
Currency TField::AsCurrency() const
{
    return IsNull() ? Currency() : Value().asCurrency();
}
TDateTime TField::AsDateTime() const
{
    return IsNull() ? TDateTime() : Value().asDateTime();
}
bool TField::AsBoolean() const
{
    return IsNull() ? false : Value().asBool();
}
void TField::setValue(const Variant& v)
{
    // The value is converted to the field's type before escreverCampo runs, so a failed conversion
    // throws with the buffer still as it was.
    fDataSet->escreverCampo(fIndice, converter(v, fDef->tipo));
}

// ---- TFormaDataSet --------------------------------------------------------------------------------------------------

namespace
{
uint32_t hashNome(std::string_view nome) noexcept
{
    // Folds "A".."Z" as SameText, which compares the names.
    uint32_t h = 2166136261u;
    for (const char c : nome)
        h = (h ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * 16777619u;
    return h;
}
} // namespace

// Builds an open-addressing hash table from names to field positions. Its size is a power of two,
// so that masking replaces the remainder, and at least twice the number of fields: 4 fields get 8
// slots, 5 get 16. At least half the slots therefore stay free, which is what ends every probe,
// here and in indice.
TFormaDataSet::TFormaDataSet(std::vector<TFieldDef> defs) : fDefs(std::move(defs))
{
    size_t tamanho = 8;
    while (tamanho < 2 * fDefs.size())
        tamanho *= 2;
    fPorNome.assign(tamanho, TEntradaNome{});
    const size_t mascara = tamanho - 1;
    for (size_t i = 0; i < fDefs.size(); ++i)
    {
        const uint32_t h = hashNome(fDefs[i].nome);
        // On a collision the next slot is tried, wrapping round at the end: with 8 slots, 7 is
        // followed by 0. indice must probe in this same sequence to find what was placed.
        for (size_t s = h & mascara;; s = (s + 1) & mascara)
        {
            TEntradaNome& e = fPorNome[s];
            if (e.campo < 0)
            {
                e = {h, static_cast<int32_t>(i)};
                break;
            }
            // The first of two columns of the same name is the one found by name.
            if (e.hash == h && SameText(fDefs[static_cast<size_t>(e.campo)].nome, fDefs[i].nome))
                break;
        }
    }
}

int TFormaDataSet::indice(std::string_view nome) const noexcept
{
    const uint32_t h = hashNome(nome);
    const size_t mascara = fPorNome.size() - 1;
    for (size_t s = h & mascara;; s = (s + 1) & mascara)
    {
        const TEntradaNome& e = fPorNome[s];
        // A free slot proves the name is absent, since the constructor would have used it before
        // going further.
        if (e.campo < 0)
            return -1;
        // The stored hash is compared first, so the costlier name comparison runs only for likely
        // matches; it is still needed, as different names can share a hash.
        if (e.hash == h && SameText(fDefs[static_cast<size_t>(e.campo)].nome, nome))
            return e.campo;
    }
}

// ---- TDataSet -------------------------------------------------------------------------------------------------------

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

// Gives definitions that may be edited. While they live in the shared, constant shape they are
// first copied into fDefs, so edits here do not reach other holders of the same shape; the cleared
// flag tells CreateDataSet to build a new shape from them.
std::vector<TFieldDef>& TDataSet::FieldDefs()
{
    if (fDefsNaForma)
    {
        fDefs = fForma->definicoes();
        fDefsNaForma = false;
    }
    return fDefs;
}

void TDataSet::addFieldDef(const std::string& nome, TFieldType tipo, int tamanho, bool obrigatorio)
{
    TFieldDef d;
    d.nome = nome;
    d.tipo = tipo;
    d.tamanho = tamanho;
    d.obrigatorio = obrigatorio;
    FieldDefs().push_back(std::move(d));
}

void TDataSet::definirCampos(std::vector<TFieldDef> defs)
{
    definirCampos(std::make_shared<const TFormaDataSet>(std::move(defs)));
}

// Takes a shape and makes the fields match it. When names and types are the same in the same
// order, the TField objects are kept, so pointers to them and their settings (formats, masks,
// handlers) survive a reopening; otherwise they are all rebuilt and earlier pointers to them are
// no longer valid.
void TDataSet::definirCampos(std::shared_ptr<const TFormaDataSet> forma)
{
    const std::vector<TFieldDef>& defs = forma->definicoes();
    bool mesmosCampos = defs.size() == fCampos.size();
    for (size_t i = 0; mesmosCampos && i < defs.size(); ++i)
        mesmosCampos = defs[i].tipo == fCampos[i].fDef->tipo && SameText(defs[i].nome, fCampos[i].fDef->nome);
    if (mesmosCampos)
    {
        // Kept fields must point into the new shape, as replacing fForma below may release the old
        // one along with its definitions.
        for (size_t i = 0; i < defs.size(); ++i)
            fCampos[i].fDef = &defs[i];
    }
    else
    {
        fCampos.clear();
        fCampos.reserve(defs.size());
        for (size_t i = 0; i < defs.size(); ++i)
            fCampos.emplace_back(*this, static_cast<int>(i), defs[i]);
    }
    // Replaced only now because the comparison above still reads names and types through the old
    // shape. The move passes on the pointer alone, so the addresses taken from defs stay valid.
    fForma = std::move(forma);
    fDefs = {};
    fDefsNaForma = true;
    // The search indexes refer to fields by position, which may mean another field in the new
    // shape.
    fIndicesBusca.clear();
    // An index names fields: a new shape keeps those of its fields that still exist.
    fCamposIndice.clear();
    if (!fIndice.empty())
        for (const auto& nome : separarCampos(fIndice))
            if (const int campo = fForma->indice(nome); campo >= 0)
                fCamposIndice.push_back(campo);
}

// Opens the data set empty, with its fields built from the definitions. It closes first, and drops
// any rows held, because stored cells are laid out by the field count that may be changing.
void TDataSet::CreateDataSet()
{
    Close();
    if (fDefsNaForma)
        definirCampos(fForma);
    else
        definirCampos(std::move(fDefs));
    limparLinhas();
    fEstado = TDataSetState::dsBrowse;
    refazerVisiveis();
    First();
}

// Answers null for an unknown name, and also before any shape was set; FieldByName is the variant
// that throws.
TField* TDataSet::FindField(std::string_view nome)
{
    if (!fForma)
        return nullptr;
    const int campo = fForma->indice(nome);
    return campo < 0 ? nullptr : &fCampos[static_cast<size_t>(campo)];
}

TField& TDataSet::FieldByName(std::string_view nome)
{
    if (TField* f = FindField(nome))
        return *f;
    throw EDatabaseError("Campo '" + std::string(nome) + "' não encontrado");
}

void TDataSet::Open()
{
    if (Active())
        return;
    // Runs while the state is still inactive: if it throws, the data set stays closed.
    abrirDados();
    if (!fDefsNaForma && (fDefs.size() != fCampos.size() || !fForma))
        definirCampos(std::move(fDefs));
    fEstado = TDataSetState::dsBrowse;
    refazerVisiveis();
    First();
}

// Ends any edit without posting it. The stored rows are left in place, but valorAtual answers null
// for an inactive data set; limparLinhas is what drops them.
void TDataSet::Close()
{
    fEstado = TDataSetState::dsInactive;
    fBuffer.clear();
    esquecerModificados();
}

// The search indexes and the visible list hold row numbers, so they must be emptied together with
// the rows.
void TDataSet::limparLinhas()
{
    fIndicesBusca.clear();
    fValores.clear();
    fExcluida.clear();
    fVisiveis.clear();
}

void TDataSet::exigirAtivo() const
{
    if (!Active())
        throw EDatabaseError("Operação não permitida em um conjunto de dados fechado");
}

void TDataSet::exigirEdicao() const
{
    if (fEstado != TDataSetState::dsEdit && fEstado != TDataSetState::dsInsert)
        throw EDatabaseError("O conjunto de dados não está em modo de edição ou inserção");
}

void TDataSet::exigirModificavel() const
{
    exigirAtivo();
    if (fSomenteLeitura)
        throw EDatabaseError("Não é possível modificar um conjunto de dados somente leitura");
}

// Tests one stored row. The filter reads fields as usual, and fLinhaSobTeste makes valorAtual
// answer from this row without moving the cursor. The pointer is reset on an exception too, or
// every later field read would keep answering from the tested row.
bool TDataSet::passaFiltro(size_t linha)
{
    if (!fFiltrado || !fFiltro)
        return true;
    fLinhaSobTeste = this->linha(linha);
    bool ok = false;
    try
    {
        ok = fFiltro(*this);
    }
    catch (...)
    {
        fLinhaSobTeste = nullptr;
        throw;
    }
    fLinhaSobTeste = nullptr;
    return ok;
}

// Rebuilds the visible list in ascending row number and then sorts it. The cursor is not adjusted,
// so callers place it afterwards, here with First.
void TDataSet::refazerVisiveis()
{
    fVisiveis.clear();
    fVisiveis.reserve(fExcluida.size());
    for (size_t i = 0; i < fExcluida.size(); ++i)
        if (!fExcluida[i] && passaFiltro(i))
            fVisiveis.push_back(i);
    ordenarVisiveis();
}

// Every name is resolved before anything is stored, so an unknown one throws and leaves the
// current order in force. An empty list brings back the stored order.
void TDataSet::setIndexFieldNames(const std::string& campos)
{
    std::vector<int> indices;
    for (const auto& nome : separarCampos(campos))
        indices.push_back(FieldByName(nome).Index());
    fIndice = campos;
    fCamposIndice = std::move(indices);
    if (Active())
    {
        refazerVisiveis();
        First();
    }
}

void TDataSet::ordenarVisiveis()
{
    if (fCamposIndice.empty())
        return;
    // The sort is stable, so rows of equal key keep the order they had in the list, which after
    // refazerVisiveis is the stored one.
    std::stable_sort(fVisiveis.begin(), fVisiveis.end(), [this](size_t a, size_t b) { return chaveMenor(a, b); });
}

// Strict "comes before" by the index fields in turn: the first that differs decides. Rows equal in
// all of them answer false both ways, as the standard sort and binary searches require.
bool TDataSet::chaveMenor(size_t a, size_t b) const
{
    const Variant* la = linha(a);
    const Variant* lb = linha(b);
    for (int c : fCamposIndice)
        if (const int r = compararValores(la[c], lb[c]); r != 0)
            return r < 0;
    return false;
}

void TDataSet::setOnFilterRecord(std::function<bool(TDataSet&)> f)
{
    fFiltro = std::move(f);
    if (Active() && fFiltrado)
    {
        refazerVisiveis();
        First();
    }
}

void TDataSet::setFiltered(bool filtrado)
{
    fFiltrado = filtrado;
    if (Active())
    {
        refazerVisiveis();
        First();
    }
}

void TDataSet::posicionar(size_t pos)
{
    fPos = pos;
}

// Before-start is set at once, while past-end is set only when no row is visible, so a loop that
// runs until fEof skips an empty data set.
void TDataSet::First()
{
    fPos = 0;
    fBof = true;
    fEof = fVisiveis.empty();
}

void TDataSet::Last()
{
    fPos = fVisiveis.empty() ? 0 : fVisiveis.size() - 1;
    fEof = true;
    fBof = fVisiveis.empty();
}

// Posts a pending edit, then advances. On the last row fPos stays and only fEof changes: with 3
// rows, the third call after First is the one that sets it, so a loop sees each row once.
void TDataSet::Next()
{
    if (fEstado == TDataSetState::dsEdit || fEstado == TDataSetState::dsInsert)
        Post();
    fBof = false;
    if (fPos + 1 < fVisiveis.size())
        ++fPos;
    else
        fEof = true;
}

void TDataSet::Prior()
{
    if (fEstado == TDataSetState::dsEdit || fEstado == TDataSetState::dsInsert)
        Post();
    fEof = false;
    if (fPos > 0)
        --fPos;
    else
        fBof = true;
}

int TDataSet::RecNo() const
{
    return fVisiveis.empty() ? 0 : static_cast<int>(fPos) + 1;
}

// Takes a position counted from 1 and brings it into range: with 4 visible rows, 10 goes to the
// fourth and 0 to the first. With no visible rows it does nothing.
void TDataSet::setRecNo(int n)
{
    if (fVisiveis.empty())
        return;
    fPos = static_cast<size_t>(std::clamp(n, 1, static_cast<int>(fVisiveis.size())) - 1);
    fBof = fEof = false;
}

// Finds the first visible row, in visible order, whose fields match, and moves the cursor there;
// when none matches, the cursor and any edit stay as they are. Values missing at the end of the
// list are searched as null. Rows are read one by one unless the search is exact and its index is
// ready.
bool TDataSet::Locate(const std::string& campos, const std::vector<Variant>& valores, TLocateOptions opcoes)
{
    exigirAtivo();
    std::vector<TField*> lista;
    for (const auto& nome : separarCampos(campos))
        lista.push_back(&FieldByName(nome));
    std::vector<TChaveBusca> chaves;
    chaves.reserve(lista.size());
    for (size_t k = 0; k < lista.size(); ++k)
        chaves.push_back(
            prepararChave(k < valores.size() ? valores[k] : Variant::Null(), lista[k]->DataType(), opcoes));
    const auto confereLinha = [&](size_t armazenada) {
        const Variant* celulas = linha(armazenada);
        for (size_t k = 0; k < lista.size(); ++k)
            if (!confere(celulas[lista[k]->Index()], chaves[k], opcoes))
                return false;
        return true;
    };
    const auto irPara = [&](size_t p) {
        if (fEstado != TDataSetState::dsBrowse)
            Post();
        fPos = p;
        fBof = fEof = false;
        return true;
    };

    // Exact searches repeated on a large row set go through the index of their fields, built at the second search.
    if (opcoes == 0 && !lista.empty() && fExcluida.size() >= MIN_LINHAS_INDICE)
    {
        // An index is known by its field positions in the order searched: fields 3 and 1 give
        // "3;1;", a different index from "1;3;".
        std::string chaveIndice;
        for (const TField* f : lista)
            chaveIndice += std::to_string(f->Index()) + ';';
        TIndiceBusca& indice = fIndicesBusca[chaveIndice];
        if (indice.campos.empty())
            for (const TField* f : lista)
            {
                indice.campos.push_back(f->Index());
                indice.tipos.push_back(f->DataType());
            }
        // The first search of these fields only counts and reads the rows; from the second on, the
        // index is built or brought up to date before being used.
        if (indice.usavel && ++indice.usos >= 2)
            atualizarIndice(indice);
        uint64_t hash = 0;
        bool porIndice = indice.usavel && indice.usos >= 2;
        for (size_t k = 0; porIndice && k < chaves.size(); ++k)
        {
            const TChaveBusca& c = chaves[k];
            uint64_t h = HASH_NULO;
            if (c.nenhuma || (!c.nula && !c.texto && c.valor.isNullOrEmpty()))
                return false; // a value no cell equals
            if (c.texto)
                h = std::hash<std::string>{}(c.textoBusca);
            else if (!c.nula)
                porIndice = hashValor(c.valor, indice.tipos[k], h);
            // Must combine the same hashes in the same order as hashDaLinha, or stored rows would
            // never be found.
            hash = misturar(hash, h);
        }
        if (porIndice)
        {
            const auto it = indice.linhas.find(hash);
            if (it == indice.linhas.end())
                return false;
            // Different values can share a hash and deleted rows stay listed, so each candidate is
            // still checked for deletion and compared cell by cell.
            const std::vector<size_t>& candidatas = it->second;
            if (fCamposIndice.empty())
            {
                // Visible rows follow the stored order: the first candidate that matches and is visible is the one.
                for (size_t armazenada : candidatas)
                    if (!fExcluida[armazenada] && confereLinha(armazenada))
                        if (const size_t p = posicaoVisivel(armazenada); p < fVisiveis.size())
                            return irPara(p);
                return false;
            }
            // With an index order the lowest row number need not come first on view, so each match
            // is placed and the smallest position wins. Candidates at positions 7 and 2 give 2.
            // When there are too many, the plain reading below does the work.
            if (candidatas.size() <= MAX_CANDIDATOS_ORDENADOS)
            {
                size_t melhor = fVisiveis.size();
                for (size_t armazenada : candidatas)
                    if (!fExcluida[armazenada] && confereLinha(armazenada))
                        melhor = std::min(melhor, posicaoVisivel(armazenada));
                return melhor < fVisiveis.size() && irPara(melhor);
            }
        }
    }
    for (size_t p = 0; p < fVisiveis.size(); ++p)
        if (confereLinha(fVisiveis[p]))
            return irPara(p);
    return false;
}

bool TDataSet::hashDaLinha(const TIndiceBusca& indice, const Variant* valores, uint64_t& hash) const
{
    hash = 0;
    for (size_t k = 0; k < indice.campos.size(); ++k)
    {
        uint64_t h = 0;
        if (!hashValor(valores[indice.campos[k]], indice.tipos[k], h))
            return false;
        hash = misturar(hash, h);
    }
    return true;
}

// Reads only the rows added since the last call, from linhasVistas on, so appending needs no index
// work at Post. Rows are taken in ascending number, which keeps each candidate list sorted.
void TDataSet::atualizarIndice(TIndiceBusca& indice)
{
    for (; indice.linhasVistas < fExcluida.size(); ++indice.linhasVistas)
    {
        const size_t armazenada = indice.linhasVistas;
        if (fExcluida[armazenada])
            continue;
        uint64_t hash = 0;
        if (!hashDaLinha(indice, linha(armazenada), hash))
        {
            // A cell that hashValor cannot hash would be missing from the index and so never
            // found; the index is given up instead, and Locate reads the rows for these fields
            // from then on.
            indice.usavel = false;
            indice.linhas.clear();
            return;
        }
        indice.linhas[hash].push_back(armazenada);
    }
}

// Before an edited row takes the values of the buffer: each index that holds the row moves it to its new key.
void TDataSet::indicesAntesDaEdicao(size_t armazenada)
{
    for (auto& [nome, indice] : fIndicesBusca)
    {
        // A row not yet seen by the index will be read with its new values when atualizarIndice
        // reaches it.
        if (!indice.usavel || armazenada >= indice.linhasVistas)
            continue;
        uint64_t antes = 0, depois = 0;
        hashDaLinha(indice, linha(armazenada), antes);
        if (!hashDaLinha(indice, fBuffer.data(), depois))
        {
            indice.usavel = false;
            indice.linhas.clear();
            continue;
        }
        if (antes == depois)
            continue;
        if (auto it = indice.linhas.find(antes); it != indice.linhas.end())
        {
            std::erase(it->second, armazenada);
            if (it->second.empty())
                indice.linhas.erase(it);
        }
        std::vector<size_t>& destino = indice.linhas[depois];
        // Inserted at its sorted place, not at the end, because Locate without an index order
        // takes the first matching candidate as the first in stored order.
        destino.insert(std::lower_bound(destino.begin(), destino.end(), armazenada), armazenada);
    }
}

// Gives a stored row's place in the visible list, or the list's size when the row is not visible.
// Both orders allow a binary search: by row number without an index order, by key with one, and
// then by number among the rows of equal key.
size_t TDataSet::posicaoVisivel(size_t armazenada) const
{
    if (fCamposIndice.empty())
    {
        // Without an index order the visible rows are in stored order.
        const auto it = std::lower_bound(fVisiveis.begin(), fVisiveis.end(), armazenada);
        return it != fVisiveis.end() && *it == armazenada ? static_cast<size_t>(it - fVisiveis.begin())
                                                          : fVisiveis.size();
    }
    const auto [inicio, fim] = std::equal_range(fVisiveis.begin(), fVisiveis.end(), armazenada,
                                                [this](size_t a, size_t b) { return chaveMenor(a, b); });
    auto it = std::find(inicio, fim, armazenada);
    if (it == fim)
        it = std::find(fVisiveis.begin(), fVisiveis.end(), armazenada); // keys that do not order strictly
    return static_cast<size_t>(it - fVisiveis.begin());
}

const Variant& TDataSet::valorAtual(int campo) const
{
    const auto c = static_cast<size_t>(campo);
    // The order of these checks matters: the row under the filter comes before the buffer, so that
    // a filter run during an edit still sees the row it is testing.
    if (fLinhaSobTeste)
        return fLinhaSobTeste[c];
    if (fEstado == TDataSetState::dsEdit || fEstado == TDataSetState::dsInsert)
        return fBuffer[c];
    if (!Active() || fVisiveis.empty())
        return nulo();
    return linha(fVisiveis[fPos])[c];
}

// The value as stored, even while the row is being edited, since Post changes the stored cells
// only after gravarRegistro. A row being inserted has no earlier value and answers null.
const Variant& TDataSet::valorOriginal(int campo) const
{
    if (fEstado == TDataSetState::dsInsert || fVisiveis.empty())
        return nulo();
    return linha(fVisiveis[fPos])[campo];
}

void TDataSet::escreverCampo(int campo, Variant v)
{
    exigirEdicao();
    const auto c = static_cast<size_t>(campo);
    fBuffer[c] = std::move(v);
    if (fMarcados.size() < fBuffer.size())
        fMarcados.resize(fBuffer.size(), 0);
    // The mark lets each field enter fModificados once, in the order first written: writing one
    // field five times leaves a single entry.
    if (!fMarcados[c])
    {
        fMarcados[c] = 1;
        fModificados.push_back(campo);
    }
}

// Copies the first n fields, matched by position and not by name, from the origin's buffer or
// current row. Values of the same type are moved out, so the origin's row must not be relied on
// afterwards; those of another type are converted.
void TDataSet::moverValores(TDataSet& origem, int n)
{
    exigirEdicao();
    origem.exigirAtivo();
    if (n > FieldCount() || n > origem.FieldCount())
        throw EDatabaseError("Campos a copiar além dos que o conjunto de dados tem");
    const bool editando = origem.fEstado == TDataSetState::dsEdit || origem.fEstado == TDataSetState::dsInsert;
    if (!editando && origem.fVisiveis.empty())
        throw EDatabaseError("O conjunto de dados de origem não tem registro corrente");
    Variant* valores = editando ? origem.fBuffer.data() : origem.linha(origem.fVisiveis[origem.fPos]);
    // As escreverCampo of each, each value moved straight into the buffer.
    if (fMarcados.size() < fBuffer.size())
        fMarcados.resize(fBuffer.size(), 0);
    for (int i = 0; i < n; ++i)
    {
        const auto c = static_cast<size_t>(i);
        const TFieldType tipo = fCampos[c].fDef->tipo;
        Variant& v = valores[c];
        if (origem.fCampos[c].fDef->tipo == tipo)
            fBuffer[c] = std::move(v);
        else
            fBuffer[c] = converter(v, tipo);
        if (!fMarcados[c])
        {
            fMarcados[c] = 1;
            fModificados.push_back(i);
        }
    }
}

// Resets only the marks listed in fModificados, so the cost follows the number of changed fields;
// marks and list must be cleared together.
void TDataSet::esquecerModificados()
{
    for (int campo : fModificados)
        fMarcados[static_cast<size_t>(campo)] = 0;
    fModificados.clear();
}

void TDataSet::Append()
{
    exigirModificavel();
    if (fEstado != TDataSetState::dsBrowse)
        Post();
    fBuffer.assign(fCampos.size(), Variant::Null());
    esquecerModificados();
    fEstado = TDataSetState::dsInsert;
}

void TDataSet::Edit()
{
    exigirModificavel();
    // An edit already under way continues: copying the row again would lose the values written so
    // far.
    if (fEstado == TDataSetState::dsEdit || fEstado == TDataSetState::dsInsert)
        return;
    // With no row to edit, editing starts a new one.
    if (fVisiveis.empty())
    {
        Append();
        return;
    }
    const Variant* atual = linha(fVisiveis[fPos]);
    fBuffer.assign(atual, atual + largura());
    esquecerModificados();
    fEstado = TDataSetState::dsEdit;
}

// Writes the buffer through gravarRegistro and only then into the stored rows. If BeforePost or
// the write throws, the state, buffer and stored row have not yet been touched here, so the caller
// can correct the values and post again, or cancel. Afterwards the row is placed again under the
// filter and order.
void TDataSet::Post()
{
    exigirEdicao();
    BeforePost(*this);
    gravarRegistro();
    if (fEstado == TDataSetState::dsInsert)
    {
        // Cells of all rows lie one after another in fValores, so a new row is the buffer added at
        // the end and its number is the last position in fExcluida.
        fValores.insert(fValores.end(), std::make_move_iterator(fBuffer.begin()),
                        std::make_move_iterator(fBuffer.end()));
        fExcluida.push_back(false);
        const size_t linha = fExcluida.size() - 1;
        fEstado = TDataSetState::dsBrowse;
        // The new row takes its place among the visible ones: last in stored order, or after the rows of equal key.
        if (passaFiltro(linha))
        {
            auto it = fVisiveis.end();
            if (!fCamposIndice.empty())
                it = std::upper_bound(fVisiveis.begin(), fVisiveis.end(), linha,
                                      [this](size_t a, size_t b) { return chaveMenor(a, b); });
            const auto inserida = fVisiveis.insert(it, linha);
            fPos = static_cast<size_t>(inserida - fVisiveis.begin());
        }
        else if (fPos >= fVisiveis.size())
            fPos = fVisiveis.empty() ? 0 : fVisiveis.size() - 1;
    }
    else
    {
        const size_t linha = fVisiveis[fPos];
        // Must run before the buffer is moved: it needs the old cells for the old hash and the
        // buffer for the new one.
        indicesAntesDaEdicao(linha);
        std::move(fBuffer.begin(), fBuffer.end(), this->linha(linha));
        fEstado = TDataSetState::dsBrowse;
        if (!passaFiltro(linha))
        {
            // The edited row no longer passes the filter, so the cursor falls on the one after it,
            // or on the new last one: removing position 4 of 5 rows leaves 4 rows and fPos 3.
            fVisiveis.erase(fVisiveis.begin() + static_cast<long>(fPos));
            if (fPos >= fVisiveis.size() && fPos > 0)
                --fPos;
        }
        else if (!fCamposIndice.empty())
        {
            // A changed key moves the row to its place; the cursor stays on it.
            ordenarVisiveis();
            fPos = static_cast<size_t>(std::find(fVisiveis.begin(), fVisiveis.end(), linha) - fVisiveis.begin());
        }
    }
    fBuffer.clear();
    esquecerModificados();
    fBof = fEof = fVisiveis.empty();
    AfterPost(*this);
}

void TDataSet::Cancel()
{
    if (fEstado != TDataSetState::dsEdit && fEstado != TDataSetState::dsInsert)
        return;
    fBuffer.clear();
    esquecerModificados();
    fEstado = TDataSetState::dsBrowse;
}

// During an insertion this only drops the new row, as nothing was written yet. Otherwise an edit
// is cancelled and excluirRegistro runs before the row is marked, so a failed deletion leaves it
// in view.
void TDataSet::Delete()
{
    exigirModificavel();
    if (fEstado == TDataSetState::dsInsert)
    {
        Cancel();
        return;
    }
    Cancel();
    if (fVisiveis.empty())
        throw EDatabaseError("Não é possível executar esta operação em um conjunto de dados vazio");
    BeforeDelete(*this);
    excluirRegistro();
    const size_t linha = fVisiveis[fPos];
    // The row is marked and not removed, because taking it out would shift the numbers held by
    // fVisiveis and the search indexes.
    fExcluida[linha] = true;
    std::fill(this->linha(linha), this->linha(linha) + largura(), Variant()); // the values go, the place stays
    fVisiveis.erase(fVisiveis.begin() + static_cast<long>(fPos));
    if (fPos >= fVisiveis.size() && fPos > 0)
        --fPos;
    fEof = fVisiveis.empty();
    fBof = fVisiveis.empty();
    AfterDelete(*this);
}

// Chooses the text in a fixed precedence: the OnGetText handler, which is called for nulls too,
// then empty text for null, the edit mask, the display format and the plain value. The display
// format applies only when exibicao is true, so Text gives the unformatted value for editing.
std::string TField::textoFormatado(bool exibicao)
{
    if (OnGetText)
    {
        std::string texto;
        OnGetText(*this, texto, exibicao);
        return texto;
    }
    if (IsNull())
        return {};
    // An edit mask shapes text fields only; a date or time keeps its own formats (the mirror's hour columns carry
    // both a "99:99" mask for typing and the short-time display format).
    const bool dataHora =
        DataType() == TFieldType::ftDate || DataType() == TFieldType::ftTime || DataType() == TFieldType::ftDateTime;
    if (!EditMask.empty() && !dataHora)
        return FormatMaskText(EditMask, AsString());
    if (exibicao && !DisplayFormat.empty())
    {
        switch (DataType())
        {
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
            return FormatCurr(DisplayFormat, AsCurrency());
        case TFieldType::ftFloat:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftAutoInc:
            return FormatFloat(DisplayFormat, AsFloat());
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime:
            return FormatDateTime(DisplayFormat, AsDateTime());
        default:
            break;
        }
    }
    return AsString();
}

std::string TField::DisplayText()
{
    return textoFormatado(true);
}

std::string TField::Text()
{
    return textoFormatado(false);
}

// Answers null, without throwing, when there is no open data set, the name is empty or the field
// does not exist, so callers must test the result.
TField* TDataSource::campo(const std::string& nome) const
{
    if (!DataSet || !DataSet->Active() || nome.empty())
        return nullptr;
    return DataSet->FindField(nome);
}
