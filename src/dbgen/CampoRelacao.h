#pragma once
// Which eSocial columns receive the value of one HR column, in which kind of database change, and how long the value
// may be. The eSocial trigger generator reads these relations to write its trigger texts.
#include <memory>
#include <string>
#include <vector>

enum TTipoAcaoBanco
{
    taInsert,
    taUpdate,
    taDelete,
    taNovaValidade,
};

class TDePara
{
public:
    TDePara(std::string pCampoSped, TTipoAcaoBanco pTipoAcaoBanco);
    const std::string& GetCampoSped() const { return fCampoSped; }
    TTipoAcaoBanco GetTipoAcaoBanco() const { return fTipoAcaoBanco; }

private:
    std::string fCampoSped;
    TTipoAcaoBanco fTipoAcaoBanco;
};

class TCampoRelacao
{
public:
    // A size of -1 passes the value whole; any other size cuts it to that many characters.
    TCampoRelacao(std::string pCampoKV9, int pTamanhoSped);

    // Appends the targets in order and takes them over; an empty list is refused and adds nothing.
    void AddDePara(std::vector<std::unique_ptr<TDePara>> pArrayCampos);

    const std::string& GetCampoKV9() const { return fCampoKV9; }
    int GetTamanhoSped() const { return fTamanhoSped; }
    const std::vector<std::unique_ptr<TDePara>>& GetDePara() const { return fDePara; }

private:
    std::string fCampoKV9;
    int fTamanhoSped;
    std::vector<std::unique_ptr<TDePara>> fDePara;
};
