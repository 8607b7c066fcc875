#include "wUserDefinition.h"

#include "Texto.h"
#include "Util.h"

#include <utility>
#include <vector>

void TWebUser::SetMsgMudarSenha(const std::string& msgMudarSenha)
{
    fMsgMudarSenha = msgMudarSenha;
    fMudarSenha = !msgMudarSenha.empty();
}

std::string TWebUser::getNomeSobrenome() const
{
    std::vector<std::string> partes;
    std::string atual;
    for (char c : nome)
    {
        if (c == ' ')
        {
            if (!atual.empty())
                partes.push_back(std::move(atual));
            atual.clear();
        }
        else
            atual += c;
    }
    if (!atual.empty())
        partes.push_back(std::move(atual));
    if (partes.empty())
        return " ";
    std::string sobrenome;
    // Particles such as "de", "da", "dos" are skipped: only a name longer than three letters counts.
    for (size_t i = 1; i < partes.size() && sobrenome.empty(); ++i)
        if (Length(partes[i]) > 3)
            sobrenome = PrimeiraLetraMaiscula(partes[i]);
    return PrimeiraLetraMaiscula(partes[0]) + " " + sobrenome;
}

int32_t TWebUser::getPagHomeGestor()
{
    return std::exchange(fPagHomeGestor, 0);
}

int32_t TWebUser::getPagHomeColaborador()
{
    return std::exchange(fPagHomeColaborador, 0);
}
