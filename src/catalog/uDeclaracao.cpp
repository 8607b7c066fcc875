#include "uDeclaracao.h"

#include "Texto.h"
#include "uExceptions.h"

namespace decl
{

std::unique_ptr<TCampo> criarCampo(const Col& c)
{
    switch (c.forma)
    {
    case TForma::semTamanho:
        return std::make_unique<TCampo>(c.nome, c.descricao, c.tipo, c.nulo, c.padrao, c.lista, c.check, c.pai,
                                        c.elemento);
    case TForma::comTamanho:
        return std::make_unique<TCampo>(c.nome, c.descricao, c.tipo, c.tamanho, c.nulo, c.padrao, c.lista, c.check,
                                        c.pai, c.elemento);
    case TForma::comPrecisao:
        break;
    }
    return std::make_unique<TCampo>(c.nome, c.descricao, c.tipo, c.tamanho, c.precisao, c.nulo, c.padrao, c.lista,
                                    c.check, c.pai, c.elemento);
}

std::vector<std::string> nomes(const char* lista)
{
    std::vector<std::string> resultado;
    std::string atual;
    for (const char* p = lista;; ++p)
    {
        if (*p == ',' || *p == '\0')
        {
            std::string nome = Trim(atual);
            if (!nome.empty())
                resultado.push_back(nome);
            atual.clear();
            if (*p == '\0')
                break;
        }
        else
            atual += *p;
    }
    return resultado;
}

Tab::Tab(TDatabase& db, const std::string& nome, const std::string& descricao, bool temporaria)
    : fDb(db), fNova(std::make_unique<TTabela>(nome, descricao, temporaria)), fTabela(fNova.get())
{
}

Tab::Tab(TDatabase& db, TTabela* existente) : fDb(db), fTabela(existente)
{
    if (!existente)
        throw EDBStructureException("Tabela inexistente para receber campos.");
}

Tab& Tab::campos(std::span<const Col> lista, bool adicional)
{
    for (const Col& c : lista)
        campo(c, adicional);
    return *this;
}

Tab& Tab::campo(const Col& c, bool adicional)
{
    TCampo* novo = fTabela->addCampo(criarCampo(c), adicional);
    if (*c.titulo)
        novo->setTitulo(c.titulo);
    return *this;
}

Tab& Tab::copiar(const TTabela* origem, const char* exceto)
{
    const std::vector<std::string> excluidos = nomes(exceto);
    for (const TCampo* c : origem->getCampos())
    {
        bool pular = false;
        for (const auto& e : excluidos)
            pular = pular || c->getNome(true) == LowerCase(e);
        if (!pular)
            fTabela->addCampo(c->clone());
    }
    return *this;
}

Tab& Tab::pk(const char* campos)
{
    fTabela->setPrimaryKey(nomes(campos));
    return *this;
}

Tab& Tab::fk(const char* campos, const char* tabela, const char* referencias, TFK onDelete, TFK onUpdate,
             bool criarIndice)
{
    TTabela* alvo = LowerCase(tabela) == fTabela->getNome() ? fTabela : fDb.getTabela(tabela);
    if (!alvo)
        throw EDBStructureException("A tabela " + std::string(tabela) + " referenciada por " + fTabela->getNome() +
                                    " ainda não foi declarada.");
    fTabela->addForeignKey(nomes(campos), alvo, nomes(referencias), onDelete, onUpdate, criarIndice);
    return *this;
}

Tab& Tab::idx(const char* campos, const char* nome, TUnico unico, bool constraint)
{
    fTabela->addIndex(nomes(campos), unico, nome, constraint);
    return *this;
}

Tab& Tab::dropIdx(const char* campos, bool constraint)
{
    fTabela->deleteIndex(nomes(campos), constraint);
    return *this;
}

Tab& Tab::log(const char* trigger)
{
    fTabela->setTriggerLog(trigger);
    return *this;
}

Tab& Tab::semLog()
{
    fTabela->enableLog(false);
    return *this;
}

Tab& Tab::titulo(const char* campo, const char* texto)
{
    TCampo* c = fTabela->getCampo(campo);
    if (!c)
        throw EDBStructureException("Campo " + std::string(campo) + " inexistente na tabela " + fTabela->getNome());
    c->setTitulo(texto);
    return *this;
}

Tab& Tab::identificador(const char* campo)
{
    TCampo* c = fTabela->getCampo(campo);
    if (!c)
        throw EDBStructureException("Campo " + std::string(campo) + " inexistente na tabela " + fTabela->getNome());
    c->SetIdentificador(true);
    return *this;
}

Tab& Tab::camposNulos()
{
    for (TCampo* c : fTabela->getCampos())
        if (c->getTipo() != tcAutoInt && c->getNulo() == tcNotNull)
            c->setNulo(tcNull);
    return *this;
}

TTabela* Tab::add()
{
    if (fNova)
        return fDb.addTabela(std::move(fNova));
    return fTabela;
}

} // namespace decl
