/*
 * Applies a value, a swap or a copy to the planning by routing each call on campoValorDiario, the
 * inherited field that names the daily value, so setCampoDiario has to run before any of the three
 * writes. A scale code goes to the scale routines and a schedule field to the schedule routines;
 * with any other field nothing is written and no connection is leased. setPlanejamento also looks
 * the chosen code or id up first, and answers a message instead of writing when the lookup fails.
 */
#include "uPlanejamentoEscala.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uEscalasPonto.h"
#include "uPoolConexao.h"

namespace
{
// Asks for the constant 1 from at most one matching row, so the answer depends only on whether a
// row came back. The condition must refer to the table as t and to its value as :P0, the parameter
// bound at index 0.
bool existe(const char* tabela, const std::string& condicao, const Variant& valor, TFieldType tipo)
{
    TQueryBuilder b(tabela, "t", true);
    b.setFields("1");
    b.addWhere(condicao);
    b.setParameter(0, valor, tipo);
    b.setLimit(1);
    return !b.CreateQuery(true)->IsEmpty();
}
} // namespace

bool TPlanejamentoEscala::isEscala(const std::string& campo)
{
    return LowerCase(campo) == "codigoescala";
}

bool TPlanejamentoEscala::isHorario(const std::string& campo)
{
    const std::string c = LowerCase(campo);
    return c == "ch_diaria" || c == "idhorario";
}

std::string TPlanejamentoEscala::setPlanejamento(int pessoa, const std::string& matricula, const std::string& nome,
                                                 TDateTime inicio, TDateTime fim, const std::string& valor)
{
    if (isEscala(campoValorDiario))
    {
        if (!existe("pt_escalas", "t.codigo = :P0", Variant(valor), TFieldType::ftString))
            return "Código da escala inválido";
        TConexaoLease conexao = wPoolConexao().obter(false);
        MudarEscalaColaborador(*conexao, tsIndividual, pessoa, inicio, fim, valor);
        return "";
    }
    // An empty answer here means nothing was written, the same text a successful change gives.
    if (!isHorario(campoValorDiario))
        return "";
    if (LowerCase(campoValorDiario) == "idhorario")
    {
        int64_t id = 0;
        // The order matters: text that is not a number stops at the conversion and never reaches
        // the query. For example, " 12 " is looked up as id 12, while "12a" is refused at once.
        if (!TryStrToInt(Trim(valor), id) ||
            !existe("horarioTrabalho", "t.id = :P0", Variant(id), TFieldType::ftInteger))
            return "Horário inválido";
    }
    TConexaoLease conexao = wPoolConexao().obter(false);
    mudarHorarioIndividual(*conexao, pessoa, matricula, nome, inicio, fim, valor, "", "");
    return "";
}

void TPlanejamentoEscala::TrocarPlanejamento(int origem, const std::string& matriculaOrigem,
                                             const std::string& nomeOrigem, int destino,
                                             const std::string& matriculaDestino, const std::string& nomeDestino,
                                             TDateTime inicio, TDateTime fim)
{
    if (!isEscala(campoValorDiario) && !isHorario(campoValorDiario))
        return;
    // The lease is held in a local, so the connection stays leased until the chosen routine has
    // returned.
    TConexaoLease conexao = wPoolConexao().obter(false);
    if (isEscala(campoValorDiario))
        TrocarEscalaIndividual(*conexao, origem, destino, inicio, fim);
    else
        trocarHorarioIndividual(*conexao, origem, matriculaOrigem, nomeOrigem, destino, matriculaDestino, nomeDestino,
                                inicio, fim, false);
}

void TPlanejamentoEscala::CopiarPlanejamento(int origem, const std::string& matriculaOrigem,
                                             const std::string& nomeOrigem, int destino,
                                             const std::string& matriculaDestino, const std::string& nomeDestino,
                                             TDateTime inicio, TDateTime fim)
{
    if (!isEscala(campoValorDiario) && !isHorario(campoValorDiario))
        return;
    TConexaoLease conexao = wPoolConexao().obter(false);
    if (isEscala(campoValorDiario))
        CopiarEscalaIndividual(*conexao, origem, destino, inicio, fim);
    else
        copiarHorarioIndividual(*conexao, origem, matriculaOrigem, nomeOrigem, destino, matriculaDestino, nomeDestino,
                                inicio, fim);
}
