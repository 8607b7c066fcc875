/*
 * Binds the band reader to pt_faixas_adicNoturno, with no columns of its own.
 */
#include "uFaixasNoturnas.h"

TFaixasNoturnas::TFaixasNoturnas(TADOConnection& conexao, int idGrupoBatimentoEspecifico)
    : TFaixasHoras(conexao, "pt_faixas_adicNoturno", idGrupoBatimentoEspecifico)
{
}
