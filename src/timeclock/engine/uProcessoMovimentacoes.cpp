/*
 * Loads a run's personnel movements and mirror rows, then decides for one mirror day at a time
 * what a movement does to it. The mirror row under the cursor supplies person and day; the
 * movement cursor is shared state that the methods leave positioned for one another. One pass
 * stamps the movement covering the day on the row, and may take its schedule away. A separate
 * lookup finds a movement starting exactly on the day, and the dismissal and hours queries then
 * answer from that position and the flag it sets.
 */
#include "uProcessoMovimentacoes.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

void TProcessoMovimentacoes::carregarConsultas()
{
    std::string sql = "select m.idPessoa, m.dataInicial, m.dataFinal, m.qtdHoras, t.codigo, t.ausenciaProgramado, "
                      "t.caracteristica from pessoas_movimentacoes m "
                      "left join tabela_movimentacoes t on t.codigo=m.codMovimentacao where ";
    // Without a person, this query covers everyone, even when the run is limited to a group or a
    // part; only the mirror query narrows to those.
    if (fIdPessoa > 0)
        sql += "m.idPessoa = " + std::to_string(fIdPessoa) + " and ";
    // For a run of 1 to 31 March, a movement from 20 February to 5 March passes: it starts by the
    // 31st and ends on or after the 1st. The order by person and start date is needed by the day
    // scan, which stops at the first row of another person.
    sql += "t.influenciaPonto='1' and ( ( m.dataInicial <= :P0 and m.dataFinal is null ) or "
           "( m.dataInicial <= :P1 and m.dataFinal >= :P2 ) ) order by m.idPessoa, m.dataInicial";
    fMovimentacoesProc = std::make_unique<TExADOQuery>();
    fMovimentacoesProc->setConnection(&fConexao);
    fMovimentacoesProc->setSQL(sql);
    fMovimentacoesProc->ParamByName("P0").setValue(Variant(fDataFim));
    fMovimentacoesProc->ParamByName("P1").setValue(Variant(fDataFim));
    fMovimentacoesProc->ParamByName("P2").setValue(Variant(fDataInicio));
    fMovimentacoesProc->Open();
    movIdPessoa = &fMovimentacoesProc->FieldByName("idPessoa");
    movInicio = &fMovimentacoesProc->FieldByName("dataInicial");
    movFim = &fMovimentacoesProc->FieldByName("dataFinal");
    movCodigo = &fMovimentacoesProc->FieldByName("codigo");
    movSemProgramado = &fMovimentacoesProc->FieldByName("ausenciaProgramado");
    movCaracteristica = &fMovimentacoesProc->FieldByName("caracteristica");
    movQtdHoras = &fMovimentacoesProc->FieldByName("qtdHoras");

    sql = "select ep.* from pt_espelhoPonto ep where dataPonto >= :P0 and dataPonto <= :P1";
    // A single person takes precedence over the punch group, while the group and part filters can
    // apply together.
    if (fIdPessoa > 0)
        sql += " and idPessoa = " + std::to_string(fIdPessoa);
    else if (idGrupoBatimento > 0)
        sql += " and idPessoa in (select gb.idpessoa from pt_grupos_batimentos_pessoas gb where "
               "gb.idgrupobatimento = " +
               std::to_string(idGrupoBatimento) + " ) ";
    if (fIdPessoa <= 0)
        sql += filtroParte("idPessoa");
    espelho = std::make_unique<TEspelhoCalculo>();
    espelho->setConnection(&fConexao);
    espelho->setSQL(sql + " order by ep.idPessoa, dataPonto");
    // The flag is copied into the dataset here, so changing it later does not affect mirror rows
    // already opened.
    espelho->setAtualizacoesAdiadas(fGravacaoAdiada);
    espelho->setInsercoesAdiadas(fGravacaoAdiada);
    espelho->ParamByName("P0").setValue(Variant(fDataInicio));
    espelho->ParamByName("P1").setValue(Variant(fDataFim));
    espelho->Open();
    // Every person's days may be laid in it.
    if (const double dias = fDataFim.value() - fDataInicio.value() + 1; pessoas && pessoas->Active() && dias >= 1)
        espelho->reservarLinhasNovas(static_cast<size_t>(pessoas->RecordCount()) * static_cast<size_t>(dias));
    espIdPessoa = &espelho->FieldByName("idPessoa");
    espDataPonto = &espelho->FieldByName("dataPonto");
    espHorario = &espelho->FieldByName("prog_idHorario");
    espHorarioSobreaviso = &espelho->FieldByName("prog_idHorarioSobreaviso");
    espHorario_usr = &espelho->FieldByName("prog_idHorario_alt");
    espMovimentacao = &espelho->FieldByName("codMovimentacao");
}

void TProcessoMovimentacoes::fecharConsultas()
{
    TBatimentos::fecharConsultas();
    fMovimentacoesProc.reset();
    // These pointed at fields of the dataset just released; the mirror's own pointers stay, as its
    // rows are still open.
    movIdPessoa = movInicio = movFim = movCodigo = movSemProgramado = movCaracteristica = movQtdHoras = nullptr;
}

void TProcessoMovimentacoes::processarMovimentacoes()
{
    const int64_t pessoa = espIdPessoa->AsInteger();
    const TDateTime dia = espDataPonto->AsDateTime();
    // With overlapping movements the earliest start wins: given 1 to 10 and 5 to 6, day 5 takes
    // the first. The break keeps the cursor on it for the reads below.
    bool cobre = false;
    if (fMovimentacoesProc->Locate("idPessoa", Variant(pessoa)))
        for (; !fMovimentacoesProc->Eof() && movIdPessoa->AsInteger() == pessoa; fMovimentacoesProc->Next())
            if (movInicio->AsDateTime() <= dia && (movFim->IsNull() || movFim->AsDateTime() >= dia))
            {
                cobre = true;
                break;
            }

    const bool marcadoPorMovimento = espHorario_usr->AsString() == "M";
    if (!cobre)
    {
        // Only the "M" mark is removed, so any other mark survives; the schedule number is left as
        // it stands.
        if (marcadoPorMovimento)
            espHorario_usr->Clear();
        if (!espMovimentacao->AsString().empty())
            espMovimentacao->Clear();
        return;
    }
    espMovimentacao->setAsString(movCodigo->AsString());
    // The dismissal day itself is still worked, so it keeps its schedule.
    const bool primeiroDiaRescisao =
        DateOf(movInicio->AsDateTime()) == DateOf(dia) && movCaracteristica->AsString() == "R";
    // For a dismissal starting on the 10th with this flag set, the 10th keeps its schedule and the
    // 11th loses it.
    if (movSemProgramado->AsString() == "1" && !primeiroDiaRescisao)
    {
        // The mark records that a movement zeroed the schedule, which lets a later pass recognise
        // and clear it.
        espHorario->setAsInteger(0);
        espHorario_usr->setAsString("M");
    }
    else if (marcadoPorMovimento)
        espHorario_usr->Clear();
}

bool TProcessoMovimentacoes::processarMovimentacao()
{
    // The match is on the start date, not on coverage: a leave from the 3rd to the 5th is found on
    // the 3rd but not on the 4th.
    fExisteMovimentacaoNoDia = fMovimentacoesProc->Locate(
        "idPessoa;dataInicial", std::vector<Variant>{espIdPessoa->Value(), Variant(espDataPonto->AsDateTime())});
    if (!fExisteMovimentacaoNoDia)
        return false;
    if (movCaracteristica->AsString() == "R")
        return true;
    // An open movement fails here even with hours, since it has no end to compare with its start.
    return !movFim->IsNull() && movFim->AsDateTime() == movInicio->AsDateTime() &&
           movQtdHoras->AsCurrency() > Currency(0);
}

bool TProcessoMovimentacoes::movimentoComecaNoDia()
{
    // Emptiness and end of data are tested before any field is read, and the person and day are
    // compared again because the day scan moves the same cursor.
    return !fMovimentacoesProc->IsEmpty() && !fMovimentacoesProc->Eof() &&
           movIdPessoa->AsInteger() == espIdPessoa->AsInteger() &&
           movInicio->AsDateTime() == espDataPonto->AsDateTime();
}

bool TProcessoMovimentacoes::movDiaRescisaoInterno()
{
    // Judges whatever movement the cursor is on, without needing the exact-start lookup to have
    // succeeded.
    return movimentoComecaNoDia() && movCaracteristica->AsString() == "R";
}

bool TProcessoMovimentacoes::movDiaRescisao()
{
    // The flag dates from the last processarMovimentacao call, so that must have run for the
    // current row first.
    return fExisteMovimentacaoNoDia && movDiaRescisaoInterno();
}

bool TProcessoMovimentacoes::movHorasAfastamento()
{
    // The end date is not considered, so a longer movement with hours also counts on its first
    // day.
    return fExisteMovimentacaoNoDia && movimentoComecaNoDia() && movQtdHoras->AsCurrency() > Currency(0);
}

TDateTime TProcessoMovimentacoes::getHorasAfastamento()
{
    // Reads the movement under the cursor with no check of its own; confirm with
    // movHorasAfastamento first.
    return centesimalToTime(movQtdHoras->AsFloat());
}
