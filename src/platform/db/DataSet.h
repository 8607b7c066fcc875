#pragma once
// A client-side row set: every row is held in memory, fields are found by name without regard to case, and the
// cursor, locate and filter work on those rows. Editing follows the usual states (browse, edit, insert): Edit/Append
// start a change, Post keeps it (a query writes it to the database first), Cancel drops it. Before/after post and
// delete events can be chained; handlers run in the order they were added.
//
// Used as it is, this is the in-memory data set (field definitions added by the caller, then CreateDataSet); a query
// fills it from a statement and writes its changes back.
#include "DbTypes.h"
#include "PgValores.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDataSet;
class TField;

// A field's display handler: it gives the text shown for the current value (displayText) or the text to edit.
using TFieldGetTextEvent = std::function<void(TField& sender, std::string& text, bool displayText)>;

enum class TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert
};

enum class TLocateOption
{
    loCaseInsensitive = 1,
    loPartialKey = 2
};
using TLocateOptions = int;

struct TFieldDef
{
    std::string nome;
    TFieldType tipo = TFieldType::ftString;
    int tamanho = 0;
    bool obrigatorio = false;
    // Where the column came from, when a query filled the data set (0 / -1 otherwise).
    TPgOid oid = 0;
    int typmod = -1;
    TPgOid tabelaOid = 0;
};

// The fields of a data set as a whole: their definitions and the index of their names, made once and never changed
// after. Data sets filled by one statement share it (a connection keeps it with the statement it prepared), so an open
// neither copies the definitions nor indexes the names again.
class TFormaDataSet
{
public:
    explicit TFormaDataSet(std::vector<TFieldDef> defs);
    const std::vector<TFieldDef>& definicoes() const { return fDefs; }
    size_t quantidade() const { return fDefs.size(); }
    // The number of the field of that name without regard to case (the first of two of the same name), or -1.
    int indice(std::string_view nome) const noexcept;

private:
    std::vector<TFieldDef> fDefs;
    // Field numbers by name in one open-addressing table (a power of two of slots, probed in turn), hashed and
    // compared folding "A".."Z" as SameText does: building it takes one allocation and a lookup none.
    struct TEntradaNome
    {
        uint32_t hash = 0;
        int32_t campo = -1; // -1: an empty slot
    };
    std::vector<TEntradaNome> fPorNome;
};

class TField
{
public:
    TField(TDataSet& dataSet, int indice, const TFieldDef& def) : fDataSet(&dataSet), fIndice(indice), fDef(&def) {}

    const std::string& FieldName() const { return fDef->nome; }
    TFieldType DataType() const { return fDef->tipo; }
    int Size() const { return fDef->tamanho; }
    bool Required() const { return fDef->obrigatorio; }
    int Index() const { return fIndice; }
    TDataSet& DataSet() const { return *fDataSet; }
    // The field's definition in the data set's shape: good until the data set is filled or created again.
    const TFieldDef& definicao() const { return *fDef; }

    // The value in the current record (in the edit buffer while editing). Reading a null field as text answers "",
    // as a number 0, as a date 0 and as a flag false, as the desktop suite's fields do.
    const Variant& Value() const;
    bool IsNull() const;
    std::string AsString() const;
    int64_t AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    // Writing needs the data set in edit or insert state. The value is converted to the field's type at once, so a
    // text that is not a number fails here, not at the post.
    void setValue(const Variant& v);
    void setAsString(const std::string& v) { setValue(Variant(v)); }
    void setAsInteger(int64_t v) { setValue(Variant(v)); }
    void setAsFloat(double v) { setValue(Variant(v)); }
    void setAsCurrency(Currency v) { setValue(Variant(v)); }
    void setAsDateTime(TDateTime v) { setValue(Variant(v)); }
    void setAsBoolean(bool v) { setValue(Variant(v)); }
    void Clear() { setValue(Variant::Null()); }

    // How the value is shown: the display handler when there is one; otherwise a null is blank, EditMask puts a text
    // through its edit mask (FormatMaskText) and DisplayFormat formats numbers (FormatFloat) and dates
    // (FormatDateTime); anything else is AsString. Text is the same for editing, where DisplayFormat does not apply.
    TFieldGetTextEvent OnGetText;
    std::string EditMask;
    std::string DisplayFormat;
    std::string DisplayText();
    std::string Text();

private:
    std::string textoFormatado(bool exibicao);
    friend class TDataSet;
    TDataSet* fDataSet;
    int fIndice;
    const TFieldDef* fDef; // in the data set's shape
};

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

// A chain of handlers: each added handler runs after those added before it.
class TEventoDataSet
{
public:
    void add(TDataSetNotifyEvent f) { fHandlers.push_back(std::move(f)); }
    void clear() { fHandlers.clear(); }
    bool vazio() const { return fHandlers.empty(); }
    void operator()(TDataSet& ds) const
    {
        for (const auto& h : fHandlers)
            h(ds);
    }

private:
    std::vector<TDataSetNotifyEvent> fHandlers;
};

class TDataSet
{
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // Structure. The field definitions are those given for CreateDataSet, or those of the fields the data set was
    // last filled with.
    std::vector<TFieldDef>& FieldDefs();
    void addFieldDef(const std::string& nome, TFieldType tipo, int tamanho = 0, bool obrigatorio = false);
    // Opens an empty in-memory data set with the field definitions.
    void CreateDataSet();
    int FieldCount() const { return static_cast<int>(fCampos.size()); }
    TField& Fields(int i) { return fCampos.at(static_cast<size_t>(i)); }
    TField* FindField(std::string_view nome);
    TField& FieldByName(std::string_view nome);

    // Opening and closing. Open of the base class opens the in-memory rows it holds; a query's Close writes what it
    // keeps of deferred updates first, through whichever type it is closed.
    void Open();
    virtual void Close();
    bool Active() const { return fEstado != TDataSetState::dsInactive; }
    TDataSetState State() const { return fEstado; }

    // Navigation over the rows that pass the filter.
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return fEof; }
    bool Bof() const { return fBof; }
    bool IsEmpty() const { return fVisiveis.empty(); }
    int RecordCount() const { return static_cast<int>(fVisiveis.size()); }
    // 1-based, as the desktop suite counts; 0 on an empty data set.
    int RecNo() const;
    void setRecNo(int n);
    // Moves to the first row whose fields (a list "a;b") equal the values; answers whether it found one and stays
    // put when not.
    bool Locate(const std::string& campos, const std::vector<Variant>& valores, TLocateOptions opcoes = 0);
    bool Locate(const std::string& campos, const Variant& valor, TLocateOptions opcoes = 0)
    {
        return Locate(campos, std::vector<Variant>{valor}, opcoes);
    }

    // Filter: only rows for which the predicate answers true are visible. The predicate reads the row under test
    // through the fields.
    void setOnFilterRecord(std::function<bool(TDataSet&)> f);
    void setFiltered(bool filtrado);
    bool Filtered() const { return fFiltrado; }

    // Index: the rows are visited in the order of these fields (a list "a;b", ascending, nulls first, equal keys in
    // the order they were added); empty keeps the order of arrival. Rows posted later take their place at once.
    void setIndexFieldNames(const std::string& campos);
    const std::string& IndexFieldNames() const { return fIndice; }

    // Editing.
    void Append();
    void Insert() { Append(); }
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void setReadOnly(bool r) { fSomenteLeitura = r; }
    bool ReadOnly() const { return fSomenteLeitura; }
    // Moves the values of the current row of `origem` into the first `n` fields of the row being edited, as a
    // setValue of each would, without copying them: values of a field of the same type need no conversion. For a
    // data set laid out from origem's fields that takes origem's rows one by one; origem's values are left empty.
    void moverValores(TDataSet& origem, int n);
    // The fields changed since Edit/Append, in the order they were first changed.
    const std::vector<int>& camposModificados() const { return fModificados; }
    // The value a field had when the edit started (null in insert state).
    const Variant& valorOriginal(int campo) const;

    TEventoDataSet BeforePost, AfterPost, BeforeDelete, AfterDelete;

protected:
    // Where a query fills and writes its rows. The base opens in memory and keeps changes in memory.
    virtual void abrirDados() {}
    virtual void gravarRegistro() {}
    virtual void excluirRegistro() {}
    // For subclasses filling the rows: defines the fields (kept when their names and types are the same, so
    // references taken by callers stay good across a reopen), from definitions or from a shape made before, and adds
    // rows.
    void definirCampos(std::vector<TFieldDef> defs);
    void definirCampos(std::shared_ptr<const TFormaDataSet> forma);
    const std::shared_ptr<const TFormaDataSet>& forma() const { return fForma; }
    void reservarLinhas(size_t n) { fValores.reserve(n * largura()); }
    // Rows are added one value at a time, left to right; fecharLinha ends the row.
    void adicionarValor(Variant v) { fValores.push_back(std::move(v)); }
    void fecharLinha() { fExcluida.push_back(false); }
    // The row being edited, where a write-back stores what the database answered (identity, defaults).
    std::vector<Variant>& bufferEdicao() { return fBuffer; }
    void limparLinhas();
    // The stored row under the cursor: its number stays the same until the data set is filled again, whatever is
    // deleted or filtered meanwhile. And the values of a stored row.
    size_t linhaCorrente() const { return fVisiveis[fPos]; }
    const Variant* valoresDaLinha(size_t linhaArmazenada) const { return linha(linhaArmazenada); }

private:
    friend class TField;
    const Variant& valorAtual(int campo) const;
    void escreverCampo(int campo, Variant v);
    void exigirAtivo() const;
    void exigirEdicao() const;
    void exigirModificavel() const;
    void refazerVisiveis();
    void posicionar(size_t pos);
    bool passaFiltro(size_t linha);

    std::vector<TFieldDef> fDefs;
    // fDefs went into the shape: FieldDefs takes a copy back when it is asked for them.
    bool fDefsNaForma = false;
    std::shared_ptr<const TFormaDataSet> fForma;
    // The fields in one block, one per definition of the shape, made when the names or types change: a field keeps
    // its address until then.
    std::vector<TField> fCampos;
    size_t largura() const { return fCampos.size(); }
    const Variant* linha(size_t i) const { return fValores.data() + i * largura(); }
    Variant* linha(size_t i) { return fValores.data() + i * largura(); }

    // All rows in one block, row after row; a deleted row keeps its place and is only marked, so row numbers in
    // fVisiveis stay valid.
    std::vector<Variant> fValores;
    std::vector<char> fExcluida;
    std::vector<size_t> fVisiveis; // row numbers, in order
    size_t fPos = 0;               // position in fVisiveis
    bool fEof = true, fBof = true;
    TDataSetState fEstado = TDataSetState::dsInactive;
    std::vector<Variant> fBuffer;
    std::vector<int> fModificados;
    std::vector<char> fMarcados; // per field, whether it is in fModificados (a row copy writes every field)
    void esquecerModificados();
    size_t fPosInsercao = 0;
    bool fFiltrado = false;
    std::function<bool(TDataSet&)> fFiltro;
    std::string fIndice;
    std::vector<int> fCamposIndice;
    void ordenarVisiveis();
    // Whether stored row a comes before row b in the index order.
    bool chaveMenor(size_t a, size_t b) const;
    // The position of a visible stored row in fVisiveis, or fVisiveis.size() when it is not visible.
    size_t posicaoVisivel(size_t linha) const;

    // Exact-value lookups of Locate on large row sets, per list of fields: the stored rows of each key hash, in
    // ascending row order. Rows added later are taken in at the next lookup; an edit moves its row; a deleted row
    // stays listed and is skipped. Refilling the rows drops them all.
    struct TIndiceBusca
    {
        std::vector<int> campos;
        std::vector<TFieldType> tipos;
        std::unordered_map<uint64_t, std::vector<size_t>> linhas;
        size_t linhasVistas = 0; // stored rows taken in so far
        int usos = 0;            // lookups before the index is built
        bool usavel = true;      // false once a row holds a value whose equality the hash cannot follow
    };
    std::unordered_map<std::string, TIndiceBusca> fIndicesBusca;
    void atualizarIndice(TIndiceBusca& indice);
    bool hashDaLinha(const TIndiceBusca& indice, const Variant* valores, uint64_t& hash) const;
    void indicesAntesDaEdicao(size_t linha);
    const Variant* fLinhaSobTeste = nullptr;
    bool fSomenteLeitura = false;
};

// What the data-aware controls are bound to: the data set they read, which may change or be freed by its page.
struct TDataSource
{
    TDataSet* DataSet = nullptr;
    // The field of that name of an open data set, or null.
    TField* campo(const std::string& nome) const;
};
