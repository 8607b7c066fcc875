#pragma once
// One punch group by name, as the assignment validation fills it and the time-clock pages read it.
#include <string>

class TGrupoBatimento
{
public:
    int GetID() const { return id; }
    const std::string& GetNome() const { return nome; }
    // "F" marks a flexible-schedule group.
    const std::string& GetTipo() const { return tipo; }
    void SetID(int pID) { id = pID; }
    void SetNome(std::string pNome) { nome = std::move(pNome); }
    void SetTipo(std::string pTipo) { tipo = std::move(pTipo); }

private:
    int id = 0;
    std::string nome;
    std::string tipo;
};
