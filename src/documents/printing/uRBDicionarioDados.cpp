/*
 * Flattens the schema catalogue into text rows describing tables, columns and joins. The
 * constructor defines the columns of the three data sets, then walks each module's tables and
 * views, adding rows through the helpers above it. It copies the texts it needs, so the finished
 * object keeps no link to the catalogue and does not follow later changes to it. getInstance and
 * releaseInstance share one object under a mutex; after a release the next getInstance builds
 * afresh.
 */
#include "uRBDicionarioDados.h"

#include "Database.h"
#include "Tabela.h"
#include "Texto.h"
#include "View.h"
#include "uEstruturaAbstract.h"

#include <mutex>

namespace
{
// Held while the shared object is made or dropped, not while a caller works with the reference
// getInstance returned.
std::mutex gTravaInstancia;
std::unique_ptr<TRBDicionarioDados> gInstancia;

// All definitions must be added before CreateDataSet, which opens the set with the fields known at
// that moment.
void campos(TDataSet& ds, std::initializer_list<std::pair<const char*, int>> definicao)
{
    for (const auto& [nome, tamanho] : definicao)
        ds.addFieldDef(nome, TFieldType::ftString, tamanho);
    ds.CreateDataSet();
}

// Auto-numbered types give the same name as their plain integer type, and date-time and time share
// one name. A type without a case of its own is described as text.
std::string tipoCampo(TTipo tipo)
{
    switch (tipo)
    {
    case tcChar:
        return "dtChar";
    case tcText:
        return "dtMemo";
    case tcInt:
    case tcAutoInt:
        return "dtInteger";
    case tcLongInt:
    case tcAutoLongInt:
        return "dtLongInt";
    case tcTime:
    case tcTimeStamp:
        return "dtDateTime";
    case tcBlob:
    case tcLongBlob:
        return "dtBlob";
    case tcDecimal:
        return "dtCurrency";
    case tcDate:
        return "dtDate";
    default:
        return "dtString";
    }
}

void linha(TDataSet& ds, std::initializer_list<std::pair<const char*, std::string>> valores)
{
    ds.Append();
    for (const auto& [campo, valor] : valores)
        ds.FieldByName(campo).setAsString(valor);
    ds.Post();
}

// The flags are the same for each column, written as "T" or "F" because the data sets hold nothing
// but strings.
void adicionarCampo(TDataSet& ds, const std::string& tabela, const IField& c)
{
    linha(ds, {{"nomeTabela", tabela},
               {"autoSearch", "T"},
               {"selecionavel", "T"},
               {"ordenacaoHabilitado", "T"},
               {"procuraHabilitado", "T"},
               {"obrigatorio", "F"},
               {"nomeCampo", c.getNome(true)},
               {"aliasCampo", c.getDescricao()},
               {"tipoCampo", tipoCampo(c.getTipo())}});
}

// One join per foreign key, on its first column pair (keys of several columns name only that pair).
void adicionarJuncoes(TDataSet& ds, const std::string& nomeTabela1, const TTabela& t)
{
    for (const auto& fk : t.getForeignKeys())
    {
        // Without a first column on both sides and a resolved referenced table, the reads below
        // would go through an empty list or a null pointer.
        if (fk.Campos.empty() || fk.Referencia.Campos.empty() || !fk.Referencia.Tabela)
            continue;
        linha(ds, {{"nomeTabela1", nomeTabela1},
                   {"nomeTabela2", fk.Referencia.Tabela->getNome()},
                   {"nomeCampo1", fk.Campos[0]->getNome(false)},
                   {"nomeCampo2", fk.Referencia.Campos[0]->getNome(false)},
                   {"tipoJoin", "dajtLeftOuter"},
                   {"operador", "dajoEqual"}});
    }
}
} // namespace

TRBDicionarioDados::TRBDicionarioDados(const TDatabase& db)
{
    campos(tmpTabelas, {{"aliasTabela", 150}, {"nomeTabela", 30}});
    campos(tmpCamposTabela, {{"autoSearch", 1},
                             {"tipoCampo", 30},
                             {"aliasCampo", 150},
                             {"nomeCampo", 30},
                             {"obrigatorio", 1},
                             {"procuraHabilitado", 1},
                             {"selecionavel", 1},
                             {"ordenacaoHabilitado", 1},
                             {"nomeTabela", 30}});
    campos(tmpJoins, {{"nomeCampo1", 30},
                      {"nomeCampo2", 30},
                      {"tipoJoin", 30},
                      {"operador", 30},
                      {"nomeTabela1", 30},
                      {"nomeTabela2", 30}});
    // May be null; the person views are then entered without joins.
    const TTabela* pessoas = db.getTabela("pessoas");
    for (const auto& modulo : db.getModulos())
    {
        // A module named "RH" gives the prefix "ADM: ", so a table described as "Cargos" appears
        // as "ADM: Cargos".
        const std::string prefixo = StringReplace(modulo.NomeModulo, "RH", "ADM", rfReplaceAll) + ": ";
        for (const auto& nome : modulo.tabelas)
        {
            // Names the catalogue does not know are skipped. A table listed by two modules is
            // entered once under each prefix.
            const TTabela* t = db.getTabela(nome);
            if (!t)
                continue;
            linha(tmpTabelas, {{"aliasTabela", prefixo + t->getDescricao()}, {"nomeTabela", t->getNome()}});
            adicionarJuncoes(tmpJoins, t->getNome(), *t);
            for (const TCampo* c : t->getCampos())
                adicionarCampo(tmpCamposTabela, t->getNome(), *c);
        }
        for (const auto& nome : modulo.views)
        {
            const TView* v = db.getView(nome);
            if (!v)
                continue;
            linha(tmpTabelas, {{"aliasTabela", prefixo + v->getDescricao()}, {"nomeTabela", v->getNome()}});
            // The person views carry the joins of the table they are cut from.
            if (pessoas && std::string_view("funcionarios, estagiarios,diretores,autonomos").find(v->getNome()) !=
                               std::string_view::npos)
                adicionarJuncoes(tmpJoins, v->getNome(), *pessoas);
            for (const auto& grupo : v->getFields())
                for (const IField* c : grupo.fields)
                    adicionarCampo(tmpCamposTabela, v->getNome(), *c);
        }
    }
}

TRBDicionarioDados& TRBDicionarioDados::getInstance()
{
    std::lock_guard trava(gTravaInstancia);
    if (!gInstancia)
    {
        // Thrown before anything is stored, so a call made after the catalogue is loaded can still
        // succeed.
        if (!dbStruct)
            throw EBaseException("O catálogo do banco de dados não está carregado.");
        gInstancia = std::make_unique<TRBDicionarioDados>(*dbStruct->fEstrutura);
    }
    return *gInstancia;
}

void TRBDicionarioDados::releaseInstance()
{
    // References handed out earlier by getInstance dangle after this, so their users must have
    // finished.
    std::lock_guard trava(gTravaInstancia);
    gInstancia.reset();
}
