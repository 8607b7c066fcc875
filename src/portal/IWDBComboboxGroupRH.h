#pragma once
// A select whose options are grouped into optgroups by a group code carried by each item, the groups' labels read
// from a data set; the browser's select2 plug-in styles it. Items without group gather in "SEM GRUPO" unless
// AgruparItensSemGrupo is off; the "all" entry always stays at the top.
#include "DataSet.h"
#include "IWComboboxRH.h"

class TGroupItem : public TItemBase
{
public:
    TGroupItem(std::string codigo, std::string nome, std::string codigoGrupo, bool itemTodos = false);
    std::string getCodigo() const override { return fCodigo; }
    std::string getNome() const override { return fNome; }
    const std::string& getCodigoGrupo() const { return fCodigoGrupo; }
    bool isItemTodos() const { return fIsItemTodos; }
    void setCodigo(std::string v) { fCodigo = std::move(v); }
    void setNome(std::string v) { fNome = std::move(v); }
    void setCodigoGrupo(std::string v) { fCodigoGrupo = std::move(v); }
    void setIsItemTodos(bool v) { fIsItemTodos = v; }

private:
    std::string fCodigo;
    std::string fNome;
    std::string fCodigoGrupo;
    bool fIsItemTodos;
};

struct TGroupOptions
{
    TDataSource DataSource;
    // The field holding the group's label and the one holding its code.
    std::string FieldName;
    std::string FieldLink;
    // The options own the data set and free it with themselves.
    bool OwnDataSet = false;
    std::unique_ptr<TDataSet> dataSetProprio;
};

class TIWDBComboboxGroupRH : public TIWComboboxRH
{
public:
    using TIWComboboxRH::TIWComboboxRH;
    ~TIWDBComboboxGroupRH() override;

    TGroupOptions& GroupOptions() { return fGroupOptions; }
    bool AgruparItensSemGrupo = true;

    TGroupItem* addItem(const std::string& codigo, const std::string& nome, const std::string& codigoGrupo);
    TGroupItem* addItemTodos(const std::string& nome);
    std::string getItemCodigo(const std::string& descricao) const;
    // Index 0 stands for the selected item.
    std::string getItemCodigo(int indice) const;
    std::string getItemDescricao(int indice) const;
    int getItemIndice(const std::string& codigo) const;
    std::string getItemDescricaoPorCodigo(const std::string& codigo) const;
    bool isGroupOptionsAssigned() const;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    TGroupItem* itemGrupo(int indice) const;
    std::string rotuloGrupo(const std::string& codigo) const;
    TGroupOptions fGroupOptions;
};
