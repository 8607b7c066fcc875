#include "Tabela.h"

#include "Texto.h"
#include "uExceptions.h"

#include <algorithm>

namespace
{
EDBStructureException campoInexistente(const std::string& campo, const std::string& tabela)
{
    return EDBStructureException("Campo \"" + campo + "\" inexistente na tabela \"" + tabela + "\".");
}
} // namespace

TCampo::TCampo(std::string nome, std::string descricao, TTipo tipo, TNulo nulo, std::string valorDefault,
               TProcedurePutField put, std::string nameCheck, std::string nameCampoPai, TXMLElemento tipoElemento)
    : TCampo(std::move(nome), "", std::move(descricao), tipo, tipo == tcTimeStamp ? 6 : 0, 0, nulo,
             std::move(valorDefault), put, std::move(nameCheck), std::move(nameCampoPai), tipoElemento)
{
}

TCampo::TCampo(std::string nome, std::string descricao, TTipo tipo, int tamanho, TNulo nulo,
               std::string valorDefault, TProcedurePutField put, std::string nameCheck, std::string nameCampoPai,
               TXMLElemento tipoElemento)
    : TCampo(std::move(nome), "", std::move(descricao), tipo, tamanho, 0, nulo, std::move(valorDefault), put,
             std::move(nameCheck), std::move(nameCampoPai), tipoElemento)
{
}

TCampo::TCampo(std::string nome, std::string descricao, TTipo tipo, int tamanho, int precisao, TNulo nulo,
               std::string valorDefault, TProcedurePutField put, std::string nameCheck, std::string nameCampoPai,
               TXMLElemento tipoElemento)
    : TCampo(std::move(nome), "", std::move(descricao), tipo, tamanho, precisao, nulo, std::move(valorDefault), put,
             std::move(nameCheck), std::move(nameCampoPai), tipoElemento)
{
}

TCampo::TCampo(std::string nome, std::string titulo, std::string descricao, TTipo tipo, int tamanho, int precisao,
               TNulo nulo, std::string valorDefault, TProcedurePutField put, std::string nameCheck,
               std::string nameCampoPai, TXMLElemento tipoElemento)
    : listPutProcedure(put), nome(std::move(nome)), titulo(std::move(titulo)), descricao(std::move(descricao)),
      tipo(tipo), tamanho(tamanho), precisao(precisao),
      // An identity column can never hold NULL, whatever the declaration says.
      nulo(::isAutoIncremento(tipo) ? tcNotNull : nulo), valorDefault(std::move(valorDefault)),
      nameCampoPai(std::move(nameCampoPai)), nameCheck(std::move(nameCheck)), tipoElemento(tipoElemento)
{
}

std::string TCampo::getNome(bool lwCase) const
{
    return lwCase ? LowerCase(nome) : nome;
}

std::unique_ptr<TCampo> TCampo::clone() const
{
    return std::make_unique<TCampo>(nome, descricao, tipo, tamanho, precisao, nulo, valorDefault);
}

TFieldExpression::TFieldExpression(std::string expressao, std::string alias, std::string descricao, TTipo tipo,
                                   int tamanho, int precisao)
    : nome(std::move(expressao)), alias(alias.empty() ? nome : std::move(alias)), descricao(std::move(descricao)),
      tipo(tipo), tamanho(tamanho), precisao(precisao)
{
}

std::string TFieldExpression::getNome(bool lwCase) const
{
    return lwCase ? nome : LowerCase(nome);
}

std::string TIndex::getNome() const
{
    return "IDX_" + UpperCase(nome);
}

TTabela::TTabela(const std::string& nome, std::string descricao, bool lTabelaTemporaria)
    : nome(LowerCase(nome)), descricao(std::move(descricao)), fTabelaTemporaria(lTabelaTemporaria)
{
}

TCampo* TTabela::addCampo(std::unique_ptr<TCampo> campo, bool Adicional, bool historico)
{
    if (Length(campo->getNameCheck()) > 30)
        throw EDBStructureException("Nome check superior ao limite de 30: " + nome + "->" + campo->getNome(true));
    if (campo->isAutoIncremento())
    {
        if (incrementalField)
            throw EDBStructureException("A tabela só pode possuir um campo auto-incremento.");
        incrementalField = campo.get();
    }
    // A history twin keeps the value it copies: its column is a plain integer, not an identity.
    if (historico && campo->getTipo() == tcAutoInt)
        campo->setTipo(tcInt);
    else if (historico && campo->getTipo() == tcAutoLongInt)
        campo->setTipo(tcLongInt);

    TCampo* novo = campo.get();
    fDonos.push_back(std::move(campo));
    campos.push_back(novo);
    if (novo->isAutoIncremento())
        pks = {novo};
    if (Adicional)
        camposAdicionais.push_back(novo);
    return novo;
}

void TTabela::addCampos(const TCampos& lista, bool Adicional, bool historico)
{
    for (const TCampo* campo : lista)
        addCampo(campo->clone(), Adicional, historico);
}

TCampo* TTabela::getCampo(const std::string& campo) const
{
    const std::string procurado = LowerCase(campo);
    for (TCampo* c : campos)
        if (c->getNome(true) == procurado)
            return c;
    return nullptr;
}

TCampo* TTabela::getCampoAdicional(const std::string& campo) const
{
    const std::string procurado = LowerCase(campo);
    for (TCampo* c : camposAdicionais)
        if (c->getNome(true) == procurado)
            return c;
    return nullptr;
}

TCampos TTabela::getPrimaryKey(bool incluirAuto) const
{
    if (!pks.empty() || !incluirAuto)
        return pks;
    for (TCampo* c : campos)
        if (c->getTipo() == tcAutoInt)
            return {c};
    return {};
}

TCampos TTabela::resolverCampos(const std::vector<std::string>& nomes) const
{
    TCampos resultado;
    resultado.reserve(nomes.size());
    for (const auto& n : nomes)
    {
        TCampo* campo = getCampo(n);
        if (!campo)
            throw campoInexistente(n, nome);
        resultado.push_back(campo);
    }
    return resultado;
}

void TTabela::setPrimaryKey(const std::vector<std::string>& lista)
{
    pks = resolverCampos(lista);
}

void TTabela::setPrimaryKey(const TCampos& primaryKey)
{
    for (const TCampo* outro : primaryKey)
    {
        TCampo* campo = getCampo(outro->getNome(true));
        if (!campo)
            throw campoInexistente(outro->getNome(false), nome);
        pks.push_back(campo);
    }
}

void TTabela::setPrimaryKeyTabelaHistorica(const std::vector<std::string>& lista)
{
    pks = resolverCampos(lista);
}

void TTabela::addForeignKey(const std::vector<std::string>& lista, TTabela* tabela,
                            const std::vector<std::string>& referencias, TFK onDelete, TFK onUpdate, bool pMakeIndex)
{
    if (lista.size() != referencias.size())
        throw EDBStructureException(
            "O número de campos de referência deve ser igual ao número de campos referenciados.");
    if (!tabela)
        throw EDBStructureException("A tabela referenciada pela chave estrangeira da tabela \"" + nome +
                                    "\" não foi informada.");
    TForeignKey fk;
    fk.Campos = resolverCampos(lista);
    fk.Referencia.Tabela = tabela;
    fk.Referencia.Campos = tabela->resolverCampos(referencias);
    fk.onDelete = onDelete;
    fk.onUpdate = onUpdate;
    fk.MakeIndex = pMakeIndex;
    fks.push_back(std::move(fk));
}

void TTabela::addForeignKeys(const TForeignKeys& lista)
{
    for (const auto& fk : lista)
        addForeignKey(fk);
}

void TTabela::addIndex(const std::vector<std::string>& lista, TUnico unico, const std::string& nomeIndice,
                       bool pSouConstraint)
{
    TIndex indice;
    indice.Campos = resolverCampos(lista);
    indice.Unico = unico == tcUnique;
    indice.nome = nomeIndice;
    indice.souConstraint = pSouConstraint;
    indices.push_back(std::move(indice));
}

void TTabela::addIndex(const std::vector<std::string>& lista, const std::string& nomeIndice)
{
    addIndex(lista, tcNotUnique, nomeIndice, false);
}

void TTabela::addIndexes(const TIndexes& lista)
{
    for (const auto& indice : lista)
        addIndex(indice);
}

void TTabela::deleteIndex(const std::vector<std::string>& lista, bool p_souConstraint)
{
    TIndex indice;
    indice.Campos = resolverCampos(lista);
    indice.souConstraint = p_souConstraint;
    indicesExcluir.push_back(std::move(indice));
}

void TTabela::setTriggerLog(const std::string& nomeTrigger)
{
    if (nomeTrigger.empty() || Length(nomeTrigger) > 20)
        throw EDBStructureException("Nome da trigger de log para tabela " + nome + " é inválido");
    fTriggerLog = nomeTrigger;
}

void TTabela::setCustomSequenceName(const std::string& value)
{
    const std::string aparado = Trim(value);
    if (aparado.empty())
        return;
    if (Length(aparado) > 27)
        throw EDBStructureException("Tabela: " + nome +
                                    ". O tamanho máximo para o nome customizado da sequence não pode ultrapassar 27 "
                                    "posições.");
    fSequenceName = aparado;
}

// A freed column must not stay behind in the key or as the identity column.
void TTabela::esquecerCampo(TCampo* campo)
{
    std::erase(campos, campo);
    std::erase(camposAdicionais, campo);
    std::erase(pks, campo);
    if (incrementalField == campo)
        incrementalField = nullptr;
    std::erase_if(fDonos, [campo](const auto& dono) { return dono.get() == campo; });
}

void TTabela::deleteCampoAdicional(const std::string& pNomeCampo)
{
    for (TCampo* c : campos)
        if (c->getNome(true) == pNomeCampo)
        {
            esquecerCampo(c);
            return;
        }
}

void TTabela::deleteUltimoCampoAdicional()
{
    if (campos.empty())
        throw EDBStructureException("A tabela " + nome + " não possui campo adicional para remover.");
    TCampo* ultimo = campos.back();
    if (!camposAdicionais.empty() && camposAdicionais.back() != ultimo)
        camposAdicionais.pop_back();
    esquecerCampo(ultimo);
}
