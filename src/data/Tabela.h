#pragma once
// The in-memory description of the database's tables: columns, computed view columns, keys, foreign keys and
// indexes. It is built once while the catalogue is assembled and only read afterwards, by any number of threads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The enumerators' order is fixed: the user-defined columns store a type's ordinal as a letter.
enum TTipo : uint8_t
{
    tcChar,
    tcVarchar,
    tcText,
    tcInt,
    tcLongInt,
    tcAutoInt,
    tcAutoLongInt,
    tcTime,
    tcTimeStamp,
    tcLongText,
    tcBlob,
    tcLongBlob,
    tcDecimal,
    tcDate,
};

enum TNulo : uint8_t
{
    tcNull,
    tcNotNull,
};

enum TXMLElemento : uint8_t
{
    tcElemento,
    tcGrupo,
    tcAtributo,
};

enum TUnico : uint8_t
{
    tcNotUnique,
    tcUnique,
};

enum TFK : uint8_t
{
    tfRestrict,
    tfCascade,
};

inline bool isAutoIncremento(TTipo tipo)
{
    return tipo == tcAutoInt || tipo == tcAutoLongInt;
}

// A value list fills the list it is given with (code, description) items.
class TStrings;
using TProcedurePutField = void (*)(TStrings& items);

class IField
{
public:
    virtual ~IField() = default;
    virtual std::string getNome(bool lwCase) const = 0;
    virtual const std::string& getTitulo() const = 0;
    virtual const std::string& getDescricao() const = 0;
    virtual TTipo getTipo() const = 0;
    virtual int getTamanho() const = 0;
    virtual int getPrecisao() const = 0;
    virtual void setTitulo(const std::string& titulo) = 0;
    virtual void setDescricao(const std::string& descricao) = 0;
    virtual void setTamanho(int tamanho) = 0;
    virtual void setPrecisao(int precisao) = 0;
    virtual void SetIdentificador(bool value) = 0;
    virtual bool IsIdentificador() const = 0;
};

class TCampo : public IField
{
public:
    TCampo(std::string nome, std::string descricao, TTipo tipo, TNulo nulo = tcNull, std::string valorDefault = "",
           TProcedurePutField put = nullptr, std::string nameCheck = "", std::string nameCampoPai = "",
           TXMLElemento tipoElemento = tcElemento);
    TCampo(std::string nome, std::string descricao, TTipo tipo, int tamanho, TNulo nulo = tcNull,
           std::string valorDefault = "", TProcedurePutField put = nullptr, std::string nameCheck = "",
           std::string nameCampoPai = "", TXMLElemento tipoElemento = tcElemento);
    TCampo(std::string nome, std::string descricao, TTipo tipo, int tamanho, int precisao, TNulo nulo = tcNull,
           std::string valorDefault = "", TProcedurePutField put = nullptr, std::string nameCheck = "",
           std::string nameCampoPai = "", TXMLElemento tipoElemento = tcElemento);
    TCampo(std::string nome, std::string titulo, std::string descricao, TTipo tipo, int tamanho, int precisao,
           TNulo nulo = tcNull, std::string valorDefault = "", TProcedurePutField put = nullptr,
           std::string nameCheck = "", std::string nameCampoPai = "", TXMLElemento tipoElemento = tcElemento);

    // The name lower-cased when asked, else as declared.
    std::string getNome(bool lwCase) const override;
    const std::string& getTitulo() const override { return titulo; }
    const std::string& getDescricao() const override { return descricao; }
    TTipo getTipo() const override { return tipo; }
    int getTamanho() const override { return tamanho; }
    int getPrecisao() const override { return precisao; }
    TNulo getNulo() const { return nulo; }
    bool isNull() const { return nulo == tcNull; }
    bool isAutoIncremento() const { return ::isAutoIncremento(tipo); }
    const std::string& getDefault() const { return valorDefault; }
    const std::string& getNameCheck() const { return nameCheck; }
    const std::string& getNameCampoPai() const { return nameCampoPai; }
    TXMLElemento getTipoElemento() const { return tipoElemento; }
    bool IsIdentificador() const override { return fIdentificador; }

    void setTitulo(const std::string& value) override { titulo = value; }
    void setDescricao(const std::string& value) override { descricao = value; }
    void setTamanho(int value) override { tamanho = value; }
    void setPrecisao(int value) override { precisao = value; }
    void setTipo(TTipo value) { tipo = value; }
    void setNulo(TNulo value) { nulo = value; }
    void setValorDefault(const std::string& value) { valorDefault = value; }
    void SetIdentificador(bool value) override { fIdentificador = value; }

    // A copy of name, description, type, size, precision, nullability and default only.
    std::unique_ptr<TCampo> clone() const;

    TProcedurePutField listPutProcedure;

private:
    std::string nome;
    std::string titulo;
    std::string descricao;
    TTipo tipo;
    int tamanho;
    int precisao;
    TNulo nulo;
    std::string valorDefault;
    std::string nameCampoPai;
    std::string nameCheck;
    TXMLElemento tipoElemento;
    bool fIdentificador = false;
};

// A computed column of a view. Its name is the SQL expression; asked for the name as written in SQL (lwCase true)
// it answers the expression unchanged, so string literals keep their case.
class TFieldExpression : public IField
{
public:
    TFieldExpression(std::string expressao, std::string alias, std::string descricao, TTipo tipo, int tamanho,
                     int precisao);

    std::string getNome(bool lwCase) const override;
    const std::string& getAlias() const { return alias; }
    const std::string& getTitulo() const override { return titulo; }
    const std::string& getDescricao() const override { return descricao; }
    TTipo getTipo() const override { return tipo; }
    int getTamanho() const override { return tamanho; }
    int getPrecisao() const override { return precisao; }
    void setTitulo(const std::string& value) override { titulo = value; }
    void setDescricao(const std::string& value) override { descricao = value; }
    void setTamanho(int value) override { tamanho = value; }
    void setPrecisao(int value) override { precisao = value; }
    void SetIdentificador(bool) override {}
    bool IsIdentificador() const override { return false; }

private:
    std::string nome;
    std::string titulo;
    std::string alias;
    std::string descricao;
    TTipo tipo;
    int tamanho;
    int precisao;
};

// What tables and views share: a name, a description, column lookup and the auto-increment column.
class TAbstractTable
{
public:
    virtual ~TAbstractTable() = default;
    virtual const std::string& getNome() const = 0;
    virtual const std::string& getDescricao() const = 0;
    virtual IField* getField(const std::string& fieldName) const = 0;
    bool hasIncrementalField() const { return incrementalField != nullptr; }
    TCampo* getIncrementalField() const { return incrementalField; }

protected:
    TCampo* incrementalField = nullptr;
};

class TTabela;

// Column lists that refer to columns owned by their table.
using TCampos = std::vector<TCampo*>;

struct TReferencia
{
    TTabela* Tabela = nullptr;
    TCampos Campos;
};

struct TForeignKey
{
    TCampos Campos;
    TReferencia Referencia;
    TFK onDelete = tfRestrict;
    TFK onUpdate = tfRestrict;
    bool MakeIndex = true;
};
using TForeignKeys = std::vector<TForeignKey>;

struct TIndex
{
    TCampos Campos;
    bool Unico = false;
    std::string nome;
    bool souConstraint = false;
    // "IDX_" and the name in upper case.
    std::string getNome() const;
};
using TIndexes = std::vector<TIndex>;

class TTabela : public TAbstractTable
{
public:
    // The name is kept in lower case.
    TTabela(const std::string& nome, std::string descricao, bool lTabelaTemporaria = false);

    const std::string& getNome() const override { return nome; }
    const std::string& getDescricao() const override { return descricao; }
    IField* getField(const std::string& fieldName) const override { return getCampo(fieldName); }

    // Takes the column over. `Adicional` marks a user-defined column, `historico` a column of a history twin.
    TCampo* addCampo(std::unique_ptr<TCampo> campo, bool Adicional = false, bool historico = false);
    // Adds a clone of each column; the columns given stay with their own table.
    void addCampos(const TCampos& campos, bool Adicional = false, bool historico = false);

    // Case-insensitive lookups; none when absent.
    TCampo* getCampo(const std::string& campo) const;
    TCampo* getCampoAdicional(const std::string& campo) const;

    const TCampos& getCampos() const { return campos; }
    const TCampos& getCamposAdicionais() const { return camposAdicionais; }
    const TCampos& getPrimaryKey() const { return pks; }
    // With `incluirAuto`, an empty key stands for the first tcAutoInt column, when there is one.
    TCampos getPrimaryKey(bool incluirAuto) const;
    const TForeignKeys& getForeignKeys() const { return fks; }
    const TIndexes& getIndexes() const { return indices; }
    const TIndexes& getDeleteIndexes() const { return indicesExcluir; }
    const std::string& getTriggerLog() const { return fTriggerLog; }
    bool logEnabled() const { return fLogEnabled; }
    bool temTriggerLog() const { return fLogEnabled && !fTriggerLog.empty(); }
    bool getTabelaTemporaria() const { return fTabelaTemporaria; }
    const std::string& getCustomSequenceName() const { return fSequenceName; }

    // The key becomes exactly these columns, in this order.
    void setPrimaryKey(const std::vector<std::string>& campos);
    // Appends to the key, for each column of another table's key, this table's column of the same name.
    void setPrimaryKey(const TCampos& primaryKey);
    void setPrimaryKeyTabelaHistorica(const std::vector<std::string>& campos);

    void addForeignKey(const std::vector<std::string>& campos, TTabela* tabela,
                       const std::vector<std::string>& referencias, TFK onDelete = tfRestrict,
                       TFK onUpdate = tfRestrict, bool pMakeIndex = true);
    // Copies of ready records: their columns are taken as they are, even from another table.
    void addForeignKey(const TForeignKey& fk) { fks.push_back(fk); }
    void addForeignKeys(const TForeignKeys& lista);

    void addIndex(const std::vector<std::string>& campos, TUnico unico, const std::string& nomeIndice,
                  bool pSouConstraint = false);
    void addIndex(const std::vector<std::string>& campos, const std::string& nomeIndice);
    void addIndex(const TIndex& indice) { indices.push_back(indice); }
    void addIndexes(const TIndexes& lista);
    void deleteIndex(const std::vector<std::string>& campos, bool p_souConstraint = false);

    void setTriggerLog(const std::string& nomeTrigger);
    void enableLog(bool enable) { fLogEnabled = enable; }
    void setTabelaTemporaria(bool value) { fTabelaTemporaria = value; }
    void setCustomSequenceName(const std::string& value);

    // The name must be given in lower case.
    void deleteCampoAdicional(const std::string& pNomeCampo);
    // Takes back the user-defined column added last.
    void deleteUltimoCampoAdicional();

private:
    TCampos resolverCampos(const std::vector<std::string>& nomes) const;
    void esquecerCampo(TCampo* campo);

    std::string nome;
    std::string descricao;
    std::vector<std::unique_ptr<TCampo>> fDonos;
    TCampos campos;
    TCampos camposAdicionais;
    TCampos pks;
    TForeignKeys fks;
    TIndexes indices;
    TIndexes indicesExcluir;
    std::string fTriggerLog;
    bool fLogEnabled = true;
    bool fTabelaTemporaria;
    std::string fSequenceName;
};
