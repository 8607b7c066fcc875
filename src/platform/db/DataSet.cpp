#include "DataSet.h"

#include "Formatacao.h"

#include <algorithm>
#include <cctype>

namespace
{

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
        i = f + 1;
    }
    return r;
}

bool valoresIguais(const Variant& campo, const Variant& procurado, TFieldType tipo, TLocateOptions opcoes)
{
    if (procurado.isNullOrEmpty() || campo.isNullOrEmpty())
        return procurado.isNullOrEmpty() && campo.isNullOrEmpty();
    if (ehTexto(tipo) || tipo == TFieldType::ftUnknown)
    {
        std::string a = campo.asString(), b = procurado.asString();
        if (opcoes & static_cast<int>(TLocateOption::loCaseInsensitive))
        {
            a = AnsiLowerCase(a);
            b = AnsiLowerCase(b);
        }
        if (opcoes & static_cast<int>(TLocateOption::loPartialKey))
            return a.compare(0, b.size(), b) == 0;
        return a == b;
    }
    try
    {
        return converter(procurado, tipo) == campo;
    }
    catch (const EConvertError&)
    {
        return false; // a value that the field's type cannot hold equals none of its values
    }
}

// The order of two values of a field: null first, text by its bytes, anything else (numbers, money, dates, flags)
// by value.
int compararValores(const Variant& a, const Variant& b)
{
    if (a.isNullOrEmpty() || b.isNullOrEmpty())
        return static_cast<int>(!a.isNullOrEmpty()) - static_cast<int>(!b.isNullOrEmpty());
    if (a.tipo() == TVarType::varString || b.tipo() == TVarType::varString)
    {
        const int r = a.asString().compare(b.asString());
        return (r > 0) - (r < 0);
    }
    if (a.tipo() == TVarType::varCurrency && b.tipo() == TVarType::varCurrency)
        return a.asCurrency() < b.asCurrency() ? -1 : static_cast<int>(b.asCurrency() < a.asCurrency());
    const double x = a.asDouble(), y = b.asDouble();
    return x < y ? -1 : static_cast<int>(y < x);
}

} // namespace

// ---- TField ---------------------------------------------------------------------------------------------------------

const Variant& TField::Value() const
{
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
    fDataSet->escreverCampo(fIndice, converter(v, fDef.tipo));
}

// ---- TDataSet -------------------------------------------------------------------------------------------------------

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

void TDataSet::addFieldDef(const std::string& nome, TFieldType tipo, int tamanho, bool obrigatorio)
{
    TFieldDef d;
    d.nome = nome;
    d.tipo = tipo;
    d.tamanho = tamanho;
    d.obrigatorio = obrigatorio;
    fDefs.push_back(std::move(d));
}

void TDataSet::definirCampos(std::vector<TFieldDef> defs)
{
    bool mesmaForma = defs.size() == fCampos.size();
    for (size_t i = 0; mesmaForma && i < defs.size(); ++i)
        mesmaForma = SameText(defs[i].nome, fCampos[i]->fDef.nome) && defs[i].tipo == fCampos[i]->fDef.tipo;
    if (mesmaForma)
    {
        for (size_t i = 0; i < defs.size(); ++i)
            fCampos[i]->fDef = defs[i];
    }
    else
    {
        fCampos.clear();
        fPorNome.clear();
        for (size_t i = 0; i < defs.size(); ++i)
        {
            fCampos.push_back(std::make_unique<TField>(*this, static_cast<int>(i), defs[i]));
            // The first of two columns of the same name is the one found by name.
            fPorNome.emplace(LowerCase(defs[i].nome), static_cast<int>(i));
        }
    }
    fDefs = std::move(defs);
    // An index names fields: a new shape keeps those of its fields that still exist.
    fCamposIndice.clear();
    for (const auto& nome : separarCampos(fIndice))
        if (const TField* f = FindField(nome))
            fCamposIndice.push_back(f->Index());
}

void TDataSet::CreateDataSet()
{
    Close();
    definirCampos(fDefs);
    limparLinhas();
    fEstado = TDataSetState::dsBrowse;
    refazerVisiveis();
    First();
}

TField* TDataSet::FindField(const std::string& nome)
{
    const auto it = fPorNome.find(LowerCase(nome));
    return it == fPorNome.end() ? nullptr : fCampos[static_cast<size_t>(it->second)].get();
}

TField& TDataSet::FieldByName(const std::string& nome)
{
    if (TField* f = FindField(nome))
        return *f;
    throw EDatabaseError("Campo '" + nome + "' não encontrado");
}

void TDataSet::Open()
{
    if (Active())
        return;
    abrirDados();
    if (fCampos.size() != fDefs.size())
        definirCampos(fDefs);
    fEstado = TDataSetState::dsBrowse;
    refazerVisiveis();
    First();
}

void TDataSet::Close()
{
    fEstado = TDataSetState::dsInactive;
    fBuffer.clear();
    fModificados.clear();
}

void TDataSet::limparLinhas()
{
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

void TDataSet::refazerVisiveis()
{
    fVisiveis.clear();
    fVisiveis.reserve(fExcluida.size());
    for (size_t i = 0; i < fExcluida.size(); ++i)
        if (!fExcluida[i] && passaFiltro(i))
            fVisiveis.push_back(i);
    ordenarVisiveis();
}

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
    std::stable_sort(fVisiveis.begin(), fVisiveis.end(), [this](size_t a, size_t b) {
        const Variant* la = linha(a);
        const Variant* lb = linha(b);
        for (int c : fCamposIndice)
        {
            const int r = compararValores(la[c], lb[c]);
            if (r != 0)
                return r < 0;
        }
        return false;
    });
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

void TDataSet::setRecNo(int n)
{
    if (fVisiveis.empty())
        return;
    fPos = static_cast<size_t>(std::clamp(n, 1, static_cast<int>(fVisiveis.size())) - 1);
    fBof = fEof = false;
}

bool TDataSet::Locate(const std::string& campos, const std::vector<Variant>& valores, TLocateOptions opcoes)
{
    exigirAtivo();
    std::vector<TField*> lista;
    for (const auto& nome : separarCampos(campos))
        lista.push_back(&FieldByName(nome));
    for (size_t p = 0; p < fVisiveis.size(); ++p)
    {
        const Variant* celulas = linha(fVisiveis[p]);
        bool igual = true;
        for (size_t k = 0; igual && k < lista.size(); ++k)
            igual = valoresIguais(celulas[lista[k]->Index()], k < valores.size() ? valores[k] : Variant::Null(),
                                  lista[k]->DataType(), opcoes);
        if (igual)
        {
            if (fEstado != TDataSetState::dsBrowse)
                Post();
            fPos = p;
            fBof = fEof = false;
            return true;
        }
    }
    return false;
}

const Variant& TDataSet::valorAtual(int campo) const
{
    const auto c = static_cast<size_t>(campo);
    if (fLinhaSobTeste)
        return fLinhaSobTeste[c];
    if (fEstado == TDataSetState::dsEdit || fEstado == TDataSetState::dsInsert)
        return fBuffer[c];
    if (!Active() || fVisiveis.empty())
        return nulo();
    return linha(fVisiveis[fPos])[c];
}

const Variant& TDataSet::valorOriginal(int campo) const
{
    if (fEstado == TDataSetState::dsInsert || fVisiveis.empty())
        return nulo();
    return linha(fVisiveis[fPos])[campo];
}

void TDataSet::escreverCampo(int campo, Variant v)
{
    exigirEdicao();
    fBuffer[static_cast<size_t>(campo)] = std::move(v);
    if (std::find(fModificados.begin(), fModificados.end(), campo) == fModificados.end())
        fModificados.push_back(campo);
}

void TDataSet::Append()
{
    exigirModificavel();
    if (fEstado != TDataSetState::dsBrowse)
        Post();
    fBuffer.assign(fCampos.size(), Variant::Null());
    fModificados.clear();
    fEstado = TDataSetState::dsInsert;
}

void TDataSet::Edit()
{
    exigirModificavel();
    if (fEstado == TDataSetState::dsEdit || fEstado == TDataSetState::dsInsert)
        return;
    if (fVisiveis.empty())
    {
        Append();
        return;
    }
    const Variant* atual = linha(fVisiveis[fPos]);
    fBuffer.assign(atual, atual + largura());
    fModificados.clear();
    fEstado = TDataSetState::dsEdit;
}

void TDataSet::Post()
{
    exigirEdicao();
    BeforePost(*this);
    gravarRegistro();
    if (fEstado == TDataSetState::dsInsert)
    {
        for (auto& v : fBuffer)
            fValores.push_back(std::move(v));
        fExcluida.push_back(false);
        const size_t linha = fExcluida.size() - 1;
        fEstado = TDataSetState::dsBrowse;
        refazerVisiveis();
        const auto it = std::find(fVisiveis.begin(), fVisiveis.end(), linha);
        if (it != fVisiveis.end())
            fPos = static_cast<size_t>(it - fVisiveis.begin());
        else if (fPos >= fVisiveis.size())
            fPos = fVisiveis.empty() ? 0 : fVisiveis.size() - 1;
    }
    else
    {
        const size_t linha = fVisiveis[fPos];
        std::move(fBuffer.begin(), fBuffer.end(), this->linha(linha));
        fEstado = TDataSetState::dsBrowse;
        if (!passaFiltro(linha))
        {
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
    fModificados.clear();
    fBof = fEof = fVisiveis.empty();
    AfterPost(*this);
}

void TDataSet::Cancel()
{
    if (fEstado != TDataSetState::dsEdit && fEstado != TDataSetState::dsInsert)
        return;
    fBuffer.clear();
    fModificados.clear();
    fEstado = TDataSetState::dsBrowse;
}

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
    fExcluida[linha] = true;
    std::fill(this->linha(linha), this->linha(linha) + largura(), Variant()); // the values go, the place stays
    fVisiveis.erase(fVisiveis.begin() + static_cast<long>(fPos));
    if (fPos >= fVisiveis.size() && fPos > 0)
        --fPos;
    fEof = fVisiveis.empty();
    fBof = fVisiveis.empty();
    AfterDelete(*this);
}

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

TField* TDataSource::campo(const std::string& nome) const
{
    if (!DataSet || !DataSet->Active() || nome.empty())
        return nullptr;
    return DataSet->FindField(nome);
}
