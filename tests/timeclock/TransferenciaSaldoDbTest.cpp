// The hour-bank balance transfers that close a person's run: on a change of union, and to another registration of
// the same person without charge.
#include "CustomQuery.h"
#include "support/BancoHorasLidoDb.h"
#include "uTransferenciaSaldoBH.h"

#include <gtest/gtest.h>

namespace
{
// Each test stores movements with mov(), runs a transfer for March 2024 and compares the rows it
// wrote as one text from escritos(). Fixture rows take ids from 900001 up and written rows stay
// below 900000, so the id alone tells them apart. A new fixture movement must keep to that range,
// or it would show up as the transfer's own output.
class TransferenciaSaldoLidoDb : public BancoHorasLidoDb
{
protected:
    // A union with a bank open from 2024 whose movements are valid for 30 days.
    void sindicatoComBanco(int id, const char* status = "A")
    {
        inserir("sindicatos", {{"id", std::to_string(id)}});
        // The bank takes its union's id, so bank 2 in an expected text is also union 2. The 30-day
        // limit shows in the last date: a row of 10/03 is valid until 09/04. Bank 1 from cenario()
        // runs for 6 months instead, so its row of 09/03 lasts until 09/09.
        inserir("pt_bancoshoras", {{"id", std::to_string(id)},
                                   {"idsindicato", std::to_string(id)},
                                   {"datainicio", "'2024-01-01'"},
                                   {"status", std::string("'") + status + "'"},
                                   {"bh_eventocredito", "'BHC'"},
                                   {"bh_eventodebito", "'BHD'"},
                                   {"bh_limiteperiodo_tipo", "'D'"},
                                   {"bh_limiteperiodo_num", "30"}});
    }
    // The old union goes into the SQL as written, so a caller passes "'1'" with its own quotes, or
    // "null" for a person who had none.
    void mudanca(int id, const char* data, const char* anterior)
    {
        // Only the union left is stored. The union entered has to come from the next change of the
        // person or, for the last change, from pessoas.idsindicato, which is why the tests update
        // that column too.
        inserir("pessoas_registroalteracao", {{"id", std::to_string(id)},
                                              {"idpessoa", "1"},
                                              {"tipo", "'S'"},
                                              {"dataalteracao", std::string("'") + data + "'"},
                                              {"valoranterior", anterior}});
    }
    // The same hours go into the total, real and exit columns, even when a coefficient other than
    // 1 is given. Neither acertosaldo nor datavalidade is set here, so the "0 01/01/24" that ends
    // a fixture row's text does not come from the caller.
    void mov(int id, int pessoa, int banco, const char* data, const char* qtd, const char* coeficiente = "1")
    {
        // The sign is read from the first character alone, so "-1" is a debit under BHD and "0.5"
        // a credit under BHC. A blank before the minus would turn a debit into a credit.
        const bool credito = qtd[0] != '-';
        inserir("pt_bh_movimentacoes", {{"id", std::to_string(id)},
                                        {"idpessoa", std::to_string(pessoa)},
                                        {"idbancohoras", std::to_string(banco)},
                                        {"databanco", std::string("'") + data + "'"},
                                        {"tipomovimentacao", credito ? "'C'" : "'D'"},
                                        {"evento", credito ? "'BHC'" : "'BHD'"},
                                        {"eventoentrada", credito ? "'BHC'" : "'BHD'"},
                                        {"qtdhoras", qtd},
                                        {"qtdhorasreais", qtd},
                                        {"qtdhorassaida", qtd},
                                        {"coeficiente", coeficiente},
                                        {"coeficientesaida", "1"},
                                        {"tipodia", "'N'"},
                                        {"inclusaomanual", "'0'"}});
    }
    // The movements the code wrote (ids below the fixture's), or all of a person, as
    // "person/bank dd/mm type hours real exit coefficient event acerto valid-until".
    std::string escritos(const std::string& onde = "id < 900000")
    {
        // Sorting by hours downwards puts a credit before a debit of the same day, which keeps the
        // text stable. No rows give an empty text. A null in a column without coalesce makes that
        // row's text null, and string_agg then leaves the row out.
        return um("select coalesce(string_agg(idpessoa || '/' || idbancohoras || ' ' || to_char(databanco, 'DD/MM') "
                  "|| ' ' || tipomovimentacao || ' ' || round(qtdhoras, 2) || ' ' || round(qtdhorasreais, 2) || ' ' "
                  "|| round(qtdhorassaida, 2) || ' ' || coalesce(round(coeficiente, 1)::text, '-') || ' ' || "
                  "coalesce(trim(evento), '-') || ' ' || acertosaldo || ' ' || coalesce(to_char(datavalidade, "
                  "'DD/MM/YY'), '-'), "
                  "', ' order by idpessoa, idbancohoras, databanco, qtdhoras desc), '') from pt_bh_movimentacoes "
                  "where " +
                  onde);
    }
};

TEST_F(TransferenciaSaldoLidoDb, theOpenBalanceMovesToTheNewUnionsBank)
{
    // In the positive case 2.5 + 0.75 - 1 = 2.25 h is open before the change on the 10th. The old
    // bank is closed the day before with the opposite sign, -2.25, while the new bank gets credits
    // and debits apart, 3.25 and -1.00, with the same net. The 4 h of the 12th fall after the
    // change and stay out. A balance of zero writes nothing in either bank.
    const struct
    {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> movimentos; // day of March and hours, in bank 1
        const char* escritos;
    } casos[] = {
        {"positive",
         {{"01", "2.5"}, {"02", "0.75"}, {"05", "-1"}, {"12", "4"}},
         "1/1 09/03 D -2.25 -2.25 -2.25 1.0 BHD 2 09/09/24, "
         "1/2 10/03 C 3.25 3.25 3.25 1.0 BHC 2 09/04/24, 1/2 10/03 D -1.00 -1.00 -1.00 1.0 BHD 2 09/04/24"},
        {"negative",
         {{"01", "0.5"}, {"05", "-2"}},
         "1/1 09/03 C 1.50 1.50 1.50 1.0 BHC 2 09/09/24, "
         "1/2 10/03 C 0.50 0.50 0.50 1.0 BHC 2 09/04/24, 1/2 10/03 D -2.00 -2.00 -2.00 1.0 BHD 2 09/04/24"},
        {"zero", {{"01", "1"}, {"05", "-1"}}, ""},
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.nome);
        // Every case inserts the same ids again, so each one starts from a savepoint and is rolled
        // back to it.
        c->Execute("savepoint caso");
        cenario();
        sindicatoComBanco(2);
        c->Execute("update pessoas set idsindicato = 2 where id = 1");
        mudanca(900001, "2024-03-10", "'1'");
        int id = 900001;
        for (const auto& [d, h] : caso.movimentos)
            mov(id++, 1, 1, (std::string("2024-03-") + d).c_str(), h);
        // A false result means there is nothing to report; it does not mean that nothing moved.
        EXPECT_FALSE(procSaldoTransferenciaSindicato(*c, 1, dia(1), dia(31)));
        EXPECT_EQ(escritos(), caso.escritos);
        // A second run finds the old bank closed and moves nothing more.
        EXPECT_FALSE(procSaldoTransferenciaSindicato(*c, 1, dia(1), dia(31)));
        EXPECT_EQ(escritos(), caso.escritos);
        c->Execute("rollback to savepoint caso");
    }
}

TEST_F(TransferenciaSaldoLidoDb, weightedMovementsKeepTheirCoefficientAndCompensationsCount)
{
    cenario();
    sindicatoComBanco(2);
    c->Execute("update pessoas set idsindicato = 2 where id = 1");
    mudanca(900001, "2024-03-10", "'1'");
    // mov() stores 3 real hours here as well, although 3 h at 1.5 would be 2 real ones. The 1.67
    // expected in the new bank therefore shows that the real hours are worked out anew from the
    // hours moved.
    mov(900001, 1, 1, "2024-03-01", "3", "1.5");
    mov(900002, 1, 1, "2024-03-02", "-1");
    // Half an hour of the credit already compensated a debit of the old bank.
    inserir("pt_bh_compensacoes", {{"idcompensando", "900001"}, {"idcompensado", "900002"}, {"qtdhoras", "0.5"}});
    EXPECT_FALSE(procSaldoTransferenciaSindicato(*c, 1, dia(1), dia(31)));
    // Balance 3 - 1 = 2 h closes the old bank; what stays open moves, the real hours by the coefficient.
    EXPECT_EQ(escritos("id < 900000 and idbancohoras = 1"), "1/1 09/03 D -2.00 -2.00 -2.00 1.0 BHD 2 09/09/24");
    // The compensation takes 0.5 h off both sides: the credit drops from 3 to 2.50 and the debit
    // from -1 to -0.50. The net is still the 2 h that closed the old bank. Real hours are 2.50 /
    // 1.5 = 1.67.
    EXPECT_EQ(escritos("id < 900000 and idbancohoras = 2"),
              "1/2 10/03 C 2.50 1.67 2.50 1.5 BHC 2 09/04/24, 1/2 10/03 D -0.50 -0.50 -0.50 1.0 BHD 2 09/04/24");
}

TEST_F(TransferenciaSaldoLidoDb, whatKeepsAUnionChangeFromMovingIsReportedAndNothingMoves)
{
    // Unions 3 and 4 exist without a bank, and bank 2 takes the status of the case, so each row
    // stops the transfer at a different condition. The current union is put into the update
    // unquoted, so "null" clears it.
    const struct
    {
        const char* anterior; // the union left
        const char* atual;    // the person's union now
        const char* status;   // of bank 2
        const char* aviso;
    } casos[] = {
        {"null", "2", "A", "10/03/2024 - Não possuia sindicato de origem na transferência"},
        {"'1'", "null", "A", "10/03/2024 - Não possui sindicato de destino na transferência"},
        {"'3'", "2", "A", "10/03/2024 - Sindicato de origem (ID: 3) não possui banco de horas definido"},
        {"'1'", "4", "A", "10/03/2024 - Sindicato de destino (ID: 4) não possui banco de horas definido"},
        {"'1'", "2", "N", "10/03/2024 - Banco de horas para o sindicato de destino (ID: 2) não está aberto"},
        {"'1'", "2", "F", "10/03/2024 - Banco de horas para o sindicato de destino (ID: 2) está fechado"},
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.aviso);
        c->Execute("savepoint caso");
        cenario();
        sindicatoComBanco(2, caso.status);
        inserir("sindicatos", {{"id", "3"}});
        inserir("sindicatos", {{"id", "4"}});
        c->Execute(std::string("update pessoas set idsindicato = ") + caso.atual + " where id = 1");
        mudanca(900001, "2024-03-10", caso.anterior);
        // This gives the person a balance that would move if nothing stood in the way; without it
        // the empty result below would prove nothing.
        mov(900001, 1, 1, "2024-03-01", "2.5");
        const auto linha = procSaldoTransferenciaSindicato(*c, 1, dia(1), dia(31));
        ASSERT_TRUE(linha);
        EXPECT_EQ(linha->texto, "Mudanças de sindicatos no período:");
        EXPECT_EQ(linha->detalhe, std::vector<std::string>{caso.aviso});
        EXPECT_EQ(escritos(), "");
        c->Execute("rollback to savepoint caso");
    }
}

TEST_F(TransferenciaSaldoLidoDb, twoChangesMoveTheBalanceAlongInDateOrder)
{
    cenario();
    sindicatoComBanco(2);
    sindicatoComBanco(3);
    c->Execute("update pessoas set idsindicato = 3 where id = 1");
    // The later change is inserted first, so the order of insertion cannot give the right result
    // by chance.
    mudanca(900002, "2024-03-20", "'2'");
    mudanca(900001, "2024-03-10", "'1'");
    mov(900001, 1, 1, "2024-03-01", "2");
    EXPECT_FALSE(procSaldoTransferenciaSindicato(*c, 1, dia(1), dia(31)));
    // The second change moves the rows that the first one has just written: the 2 h enter bank 2
    // on 10/03, leave it on 19/03 and enter bank 3 on 20/03. Taken the other way round, bank 2
    // would still be empty when its turn came.
    EXPECT_EQ(escritos(), "1/1 09/03 D -2.00 -2.00 -2.00 1.0 BHD 2 09/09/24, "
                          "1/2 10/03 C 2.00 2.00 2.00 1.0 BHC 2 09/04/24, "
                          "1/2 19/03 D -2.00 -2.00 -2.00 1.0 BHD 2 18/04/24, "
                          "1/3 20/03 C 2.00 2.00 2.00 1.0 BHC 2 19/04/24");
}

// Person 1 ends on 10 March 2024 by a transfer without charge to person 2, of the same CPF, who starts that day.
class TransferenciaSemOnusLidoDb : public TransferenciaSaldoLidoDb
{
protected:
    // The CPF has a leading blank here and a trailing one in pessoa(), so the two registrations
    // are matched only if blanks are ignored.
    void registros(const char* sindicatoDestino = "1")
    {
        cenario();
        c->Execute("update pessoas set cpf = '2345678901', datarescisao = '2024-03-10' where id = 1");
        inserir("pessoas", {{"id", "2"},
                            {"codigo", "'2'"},
                            {"tipopessoa", "'F'"},
                            {"cpf", "' 2345678901'"},
                            {"idsindicato", sindicatoDestino},
                            {"bancohoras", "'1'"},
                            {"dataadmissao", "'2024-03-10'"},
                            {"datatransferenciaentrada", "'2024-03-10'"}});
    }
    // The default code is in lower case, and another test passes "r " and " N1", so case and outer
    // blanks must not matter in either field.
    TPessoaTransferenciaBH pessoa(const char* caracteristica = "R", const char* codigo = "n2")
    {
        return {1, "2345678901 ", EncodeDate(2024, 3, 10), caracteristica, codigo};
    }
};

TEST_F(TransferenciaSemOnusLidoDb, theNewRegistrationGetsOneCopyAndTheOldBankIsZeroed)
{
    // The closing row again has the opposite sign and the day before the transfer, but ends in
    // acertosaldo 3 where a change of union writes 2.
    const struct
    {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> movimentos; // day of March and hours of person 1
        const char* fechamento;
    } casos[] = {
        {"positive", {{"01", "2.5"}, {"05", "-1"}}, "1/1 09/03 D -1.50 -1.50 -1.50 1.0 BHD 3 09/09/24"},
        {"negative", {{"01", "0.5"}, {"05", "-1.25"}}, "1/1 09/03 C 0.75 0.75 0.75 1.0 BHC 3 09/09/24"},
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.nome);
        c->Execute("savepoint caso");
        registros();
        int id = 900001;
        for (const auto& [d, h] : caso.movimentos)
            mov(id++, 1, 1, (std::string("2024-03-") + d).c_str(), h);
        // What the new registration had before the date is replaced by the copy.
        mov(900010, 2, 1, "2024-03-02", "0.25");
        // Taken before the first run and limited to fixture ids, so the closing row is not part of
        // what the copy is compared with.
        const std::string origem = escritos("idpessoa = 1 and id > 900000");
        // The second pass must neither close the old bank again nor copy its closing row, which is
        // also dated before the transfer.
        for (int vez = 0; vez < 2; ++vez)
        {
            EXPECT_FALSE(procSaldoTransferenciaSemOnus(*c, pessoa(), dia(1), dia(31)));
            EXPECT_EQ(escritos("idpessoa = 1 and id < 900000"), caso.fechamento);
            std::string copia = origem;
            // Only person and bank change in the expected copy: "1/1 01/03 C 2.50" becomes "2/1
            // 01/03 C 2.50". Dates, hours and validity stay as they were, unlike a change of
            // union, which dates the moved rows on the day of the change. The loop ends because
            // the new text no longer contains "1/1 ".
            for (size_t p; (p = copia.find("1/1 ")) != std::string::npos;)
                copia.replace(p, 4, "2/1 ");
            EXPECT_EQ(escritos("idpessoa = 2"), copia);
        }
        c->Execute("rollback to savepoint caso");
    }
}

TEST_F(TransferenciaSemOnusLidoDb, onlyATransferWithoutChargeInTheRangeMovesAnything)
{
    // Each case spoils one condition of a transfer that would otherwise go through. As none may
    // write anything, they share one set of rows without savepoints.
    const struct
    {
        const char* nome;
        TPessoaTransferenciaBH pessoa;
    } casos[] = {
        {"code N3", {1, "2345678901", EncodeDate(2024, 3, 10), "R", "N3"}},
        {"not a termination", {1, "2345678901", EncodeDate(2024, 3, 10), "T", "N1"}},
        {"outside the range", {1, "2345678901", EncodeDate(2024, 4, 10), "R", "N1"}},
        {"no CPF", {1, " ", EncodeDate(2024, 3, 10), "R", "N1"}},
        {"no movement", {1, "2345678901", std::nullopt, "R", "N1"}},
    };
    registros();
    mov(900001, 1, 1, "2024-03-01", "2.5");
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.nome);
        EXPECT_FALSE(procSaldoTransferenciaSemOnus(*c, caso.pessoa, dia(1), dia(31)));
        // The filter "true" takes in the rows of both people, so this also shows that person 2
        // received nothing.
        EXPECT_EQ(escritos("true"), "1/1 01/03 C 2.50 2.50 2.50 1.0 BHC 0 01/01/24");
    }
}

TEST_F(TransferenciaSemOnusLidoDb, aDestinationWithoutABankIsNamedAndGetsNothing)
{
    // Person 2 belongs to union 2, which is inserted without a bank, so the destination is found
    // but has nowhere to receive the hours.
    registros("2");
    inserir("sindicatos", {{"id", "2"}});
    mov(900001, 1, 1, "2024-03-01", "2.5");
    const auto linha = procSaldoTransferenciaSemOnus(*c, pessoa("r ", " N1"), dia(1), dia(31));
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->texto, "Transferências de saldo não realizada para o colaborador de destino (ID: 2): ");
    EXPECT_EQ(linha->detalhe, std::vector<std::string>{"Nenhum banco de horas para o colaborador de destino"});
    // The old registration keeps its 2.5 h open: its bank is not closed when the copy cannot be
    // made.
    EXPECT_EQ(escritos("true"), "1/1 01/03 C 2.50 2.50 2.50 1.0 BHC 0 01/01/24");
}
} // namespace
