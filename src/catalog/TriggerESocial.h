#pragma once
// The eSocial triggers of one HR table: the event and layout version it feeds, the eSocial table that receives its
// rows, the columns mapped to eSocial columns and the establishments query. From that description it writes, as
// PL/pgSQL trigger functions, the data trigger (eSocial rows and protocol entries), the status trigger and, in the
// subclass, the deletion check. The texts refer to the layout version's own package ("PCK_KV9_ESOCIAL_V" and the
// version), its row type, its constants and its procedures, which the database holds.
#include "CampoRelacao.h"
#include "Database.h"
#include "uTrigger.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTriggerESocial : public ITriggerESocial
{
public:
    using TRelacoes = std::vector<std::pair<std::string, std::unique_ptr<TCampoRelacao>>>;

    // Without a catalogue given, the tables are looked up in the process-wide one.
    TTriggerESocial(std::string pTabelaKV9, std::string pEventoESocial, std::string pVersaoLeiaute,
                    std::string pTabelaPaiESocial, const TDatabase* catalogo = nullptr);
    ~TTriggerESocial() override = default;

    // The relation is filed under the column's exact name; the caller adds its targets.
    TCampoRelacao* AddCampo(const std::string& pCampoKV9, int pTamanhoESocial);
    TCampoRelacao* AddCampoCalculado(const std::string& pCampoKV9, int pTamanhoESocial);
    void AddSubCadastro(const std::string& pTabelaKV9) { fSubCadastros.push_back(pTabelaKV9); }
    void AddParametro(const std::string& pParametro) { fParametros.push_back(pParametro); }
    void AddVariavel(const std::string& pVariavel) { fVariaveis.push_back(pVariavel); }
    // The targets stay with their relations.
    void SetCamposInicioValidade(const std::vector<TDePara*>& pCamposIniValid);
    void SetCamposFimValidade(const std::vector<TDePara*>& pCamposFimValid);
    // The query must give tipoInscricao and numInscricao; it replaces the previous one even when refused.
    void SetSQLHierarquia(const std::string& pSQLHierarquia);
    void SetNomeAbreviado(const std::string& pNomeAbreviado) { fNomeAbreviado = pNomeAbreviado.substr(0, 15); }
    void SetFKSubCadastro(const std::string& pFKSubCadastro) { fFKSubCadastro = pFKSubCadastro; }
    void SetSubCadastro(bool pSubCadastro) { fSubCadastro = pSubCadastro; }
    void SetGerarRegistroTemporario(bool pGerarRegistroTemp) { fGerarRegistroTemp = pGerarRegistroTemp; }

    const std::string& GetTabelaKV9() const { return fTabelaKV9; }
    const std::string& GetEventoESocial() const { return fEventoESocial; }
    const std::string& GetTabelaPaiESocial() const { return fTabelaPaiESocial; }
    const std::string& GetVersaoLeiaute() const { return fVersaoLeiaute; }
    const std::string& GetSQLHierarquia() const { return fSQLHierarquia; }
    const std::string& GetNomeAbreviado() const { return fNomeAbreviado; }
    const std::string& GetFKSubCadastro() const { return fFKSubCadastro; }
    bool GetSubCadastro() const { return fSubCadastro; }
    bool GetGerarRegistroTemporario() const { return fGerarRegistroTemp; }
    const TRelacoes& GetCampos() const { return fCampos; }
    const TRelacoes& GetCamposCalculados() const { return fCamposCalculados; }
    const std::vector<std::string>& GetVariaveis() const { return fVariaveis; }
    const std::vector<std::string>& GetSubCadastros() const { return fSubCadastros; }
    const std::vector<std::string>& GetParametros() const { return fParametros; }

    std::string GetNomeTrigger() const override;
    std::string GetRowType() const;
    std::string GetParamOld() const;
    std::string GetParamNew() const;
    std::string GetParamTabela() const;
    std::string GetChamadaProcedure() const;
    virtual TAcao GetAcoesTrigger() const;

    // The data trigger and the status trigger; the caller owns them. A failure while the text is built is raised as
    // EDBStructureException naming the trigger.
    virtual std::unique_ptr<TTrigger> GetTrigger() const;
    std::unique_ptr<TTrigger> GetTriggerContoleStatus() const;

    std::unique_ptr<TTriggerESocial> Clone(const std::string& pVersaoLeiaute,
                                           const std::string& pTabelaPaiESocial) const;

    // The installation counts as the eSocial restricted-production environment on a test database whose eSocial
    // setting is 1 or 2.
    virtual bool isProducaoRestrita() const;

protected:
    // The eSocial environment code written into the eSocial rows.
    virtual std::string tipoAmbienteSped() const;
    const TTabela& tabelaCatalogo() const;
    // "PCK_KV9_ESOCIAL_V" and the version.
    std::string pacote() const;
    // The package's row type, qualified.
    std::string tipoLinha() const;
    // The last key column's expression over the old or the new row variable.
    std::string chave(const std::string& variavel) const;
    // The declarations and lines that copy the trigger's OLD and NEW rows column by column into the row variables.
    std::string copiaDasLinhas(const std::string& recuo, bool comTabela) const;
    // Whatever fails inside `montar` is raised as the failure to build this trigger.
    template <class F> std::unique_ptr<TTrigger> construir(F&& montar) const;
    // The test that decides whether the data trigger acts, up to its "then".
    std::string condicaoDeDisparo(bool subCadastro) const;
    std::string textoSubCadastro() const;
    std::string textoDados() const;

    const TDatabase* fCatalogo;

private:
    TCampoRelacao* adicionar(TRelacoes& destino, const std::string& pCampoKV9, int pTamanhoESocial);

    std::string fTabelaKV9;
    std::string fEventoESocial;
    std::string fTabelaPaiESocial;
    std::string fVersaoLeiaute;
    std::string fSQLHierarquia;
    std::string fNomeAbreviado;
    std::string fFKSubCadastro;
    bool fGerarRegistroTemp = false;
    bool fSubCadastro = false;
    TRelacoes fCampos;
    TRelacoes fCamposCalculados;
    std::vector<std::string> fVariaveis;
    std::vector<std::string> fSubCadastros;
    std::vector<std::string> fParametros;
    std::vector<TDePara*> fCamposIniValid;
    std::vector<TDePara*> fCamposFimValid;
};

// The deletion check of an HR table: refuses to delete a row that eSocial has accepted and removes the pending
// eSocial rows of one that it has not.
class TTriggerESocialValidacaoExclusao : public TTriggerESocial
{
public:
    using TTriggerESocial::TTriggerESocial;
    TAcao GetAcoesTrigger() const override { return {acInsert, acUpdate, acDelete}; }
    std::unique_ptr<TTrigger> GetTrigger() const override;
};
