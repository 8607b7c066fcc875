// Collective health plans of a DIRF run: the titular's yearly amount per plan operator, each dependant's share, and
// the plans that only paid reimbursements.
#include "ADOQuery.h"
#include "Formatacao.h"
#include "Texto.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"

// Books one health plan movement for the person. It reads process and event from the current row
// of movimentoCalculadoDirf, so the caller must be standing on that movement, and the amounts end
// up in tmpPlanoSaude and tmpPlanoDep.
void TGeracaoDirf::planoSaudeMovimento(int64_t idPessoa, int mes, Currency valor)
{
    if (!adapter.getPessoaJuridica() || params.FieldByName("indicadorPlanoSaudePJ").AsString() != "1" ||
        !qrBeneficios || !qrValBenDep)
        return;
    TADOQuery& m = *movimentoCalculadoDirf;
    const int64_t processo = m.FieldByName("idProcesso").AsInteger();
    const std::string evento = Trim(m.FieldByName("evento").AsString());
    const std::string chave = IntToStr(idPessoa) + ";" + IntToStr(processo) + ";" + IntToStr(mes) + ";" + evento;
    TADOQuery& v = *qrValBenDep;
    // Without a calculated breakdown for person, process, month and event, the whole amount is
    // booked on the titular, using the plan found by person and event alone.
    if (!v.Locate("chave", Variant(chave)))
    {
        incluirBeneficioTitularSemBenCalculado(idPessoa, valor);
        return;
    }
    // A dependant's amount needs the titular's plan row of the event current; without one it is left out.
    bool titularCorrente = false;
    // A first row with a nonzero id is a dependant. The titular's plan is then booked beforehand,
    // because AddPlanoSaudeDependente reads the CPF and raises valorDependentes on whatever
    // tmpPlanoSaude row is current.
    if (v.FieldByName("id").AsInteger() != 0)
        titularCorrente = incluirBeneficioTitularSemBenCalculado(idPessoa, valor);
    TADOQuery& b = *qrBeneficios;
    for (; !v.Eof() && v.FieldByName("chave").AsString() == chave; v.Next())
    {
        const std::string plano = Trim(v.FieldByName("codBeneficio").AsString());
        // The cursor moves only when the plan code differs, so a row already chosen for its end
        // date is kept when the breakdown names the same plan.
        if (Trim(b.FieldByName("codigo").AsString()) != plano)
            b.Locate("codigo", Variant(plano));
        if (v.FieldByName("id").AsInteger() != 0)
        {
            if (titularCorrente)
                AddPlanoSaudeDependente(b, v, idPessoa);
        }
        else
        {
            // The titular's row receives the full movement amount, dependants included; their part
            // is taken out later by ajustarValTitularPlandoSaude.
            AddPlanoSaudeColaborador(b, idPessoa, evento, valor, false);
            titularCorrente = true;
        }
    }
}

// Finds the titular's plan by person and event and books the amount on it. True means that a plan
// row was found and booked; false means nothing was written, and planoSaudeMovimento then skips
// the dependants that have no titular row before them.
bool TGeracaoDirf::incluirBeneficioTitularSemBenCalculado(int64_t idPessoa, Currency valor)
{
    if (!qrBeneficios)
        return false;
    TADOQuery& b = *qrBeneficios;
    TADOQuery& m = *movimentoCalculadoDirf;
    const std::string evento = Trim(m.FieldByName("evento").AsString());
    const std::string chave = IntToStr(idPessoa) + ";" + evento;
    if (!b.Locate("chave", Variant(chave)))
        return false;
    const int64_t ano = m.FieldByName("ano").AsInteger();
    const int64_t mes = m.FieldByName("mes").AsInteger();
    // The plan in force for the movement: the first without an end, or ending in or after its month.
    while (true)
    {
        if (b.FieldByName("datafim").IsNull())
            break;
        const TDateTime fim = b.FieldByName("datafim").AsDateTime();
        // For a movement of May 2023, a plan ended in April 2023 fails both tests, one ended on
        // any day of May 2023 passes by month, and one ended in January 2024 passes by year.
        if (YearOf(fim) > ano || (YearOf(fim) == ano && MonthOf(fim) >= mes))
            break;
        b.Next();
        // Rows of one key must be adjacent, since the first different key ends the search. Running
        // out of plans is not a failure: the cursor steps back and the amount is still booked.
        if (b.Eof() || b.FieldByName("chave").AsString() != chave)
        {
            b.Prior();
            break;
        }
    }
    AddPlanoSaudeColaborador(b, idPessoa, evento, valor, false);
    return true;
}

// Keeps one row per titular CPF, revenue code and plan registration, and leaves that row current,
// which AddPlanoSaudeDependente depends on.
void TGeracaoDirf::AddPlanoSaudeColaborador(TDataSet& plano, int64_t idPessoa, const std::string& evento,
                                            Currency valor, bool apenasReembolso)
{
    TDataSet& p = tmpPlanoSaude;
    if (p.Locate("cpf;codReceita;inscricaoPlano", {Variant(cpfColaborador), Variant(codReceitaColaborador),
                                                   Variant(plano.FieldByName("numInscricao").AsString())}))
        p.Edit();
    else
    {
        p.Append();
        p.FieldByName("idPessoa").setAsInteger(idPessoa);
        p.FieldByName("cpf").setAsString(cpfColaborador);
        p.FieldByName("codReceita").setAsString(codReceitaColaborador);
        p.FieldByName("evento").setAsString(evento);
        p.FieldByName("nomeTitular").setAsString(nomeColaborador);
        p.FieldByName("codBeneficio").setAsString(plano.FieldByName("codigo").AsString());
        p.FieldByName("inscricaoPlano").setAsString(plano.FieldByName("numInscricao").AsString());
        p.FieldByName("nomePlano").setAsString(plano.FieldByName("nomeFornecedor").AsString());
        p.FieldByName("registroANS").setAsString(plano.FieldByName("registroANS").AsString());
        // Set at creation and not touched on later additions: a plan first booked from a movement
        // keeps false even if a reimbursement for it turns up afterwards.
        p.FieldByName("apenasReembolso").setAsBoolean(apenasReembolso);
    }
    // Both branches meet here. Two movements of 150.00 leave 300.00, and a reimbursement adds
    // zero, so it creates the row without changing an amount.
    p.FieldByName("valor").setAsCurrency(p.FieldByName("valor").AsCurrency() + valor);
    p.Post();
}

// Adds a dependant's amount twice over: to the dependant's own row and to valorDependentes of the
// titular. The titular's row must already be current in tmpPlanoSaude.
bool TGeracaoDirf::AddPlanoSaudeDependente(TDataSet& plano, TDataSet& dependente, int64_t idPessoa)
{
    TDataSet& d = tmpPlanoDep;
    const std::string inscricao = plano.FieldByName("numInscricao").AsString();
    const std::string cpf = Trim(dependente.FieldByName("cpf").AsString());
    const std::string nome = dependente.FieldByName("nome").AsString();
    const std::string cpfTitular = tmpPlanoSaude.FieldByName("cpf").AsString();
    bool achou;
    // The dependant is identified by the best data at hand: the CPF, otherwise the name under the
    // titular's CPF, otherwise name and birth date. Each search includes the plan registration, so
    // a dependant in two plans has two rows.
    if (!cpf.empty())
        achou = d.Locate("chaveCpfInsc", Variant(cpf + ";" + inscricao));
    else if (!cpfTitular.empty())
        achou =
            d.Locate("cpfColaborador;nome;inscricaoPlano", {Variant(cpfTitular), Variant(nome), Variant(inscricao)});
    else
        achou = d.Locate("nome;dataNascimento;inscricaoPlano",
                         {Variant(nome), dependente.FieldByName("dataNascimento").Value(), Variant(inscricao)});
    // Plan 12, person 345 and the name Ana give "12-345-Ana;". Later bookings append their entry,
    // so the field lists each contribution to the row.
    const std::string entrada = plano.FieldByName("codigo").AsString() + "-" + IntToStr(idPessoa) + "-" + nome + ";";
    if (achou)
    {
        d.Edit();
        d.FieldByName("chave").setAsString(d.FieldByName("chave").AsString() + entrada);
    }
    else
    {
        d.Append();
        d.FieldByName("cpfColaborador").setAsString(cpfTitular);
        d.FieldByName("idDep").setAsInteger(dependente.FieldByName("id").AsInteger());
        d.FieldByName("cpf").setAsString(dependente.FieldByName("cpf").AsString());
        d.FieldByName("dataNascimento").setValue(dependente.FieldByName("dataNascimento").Value());
        d.FieldByName("relacaoDep").setAsString(dependente.FieldByName("grauParentesco").AsString());
        d.FieldByName("nome").setAsString(nome);
        d.FieldByName("inscricaoPlano").setAsString(inscricao);
        d.FieldByName("chaveCpfInsc").setAsString(dependente.FieldByName("cpf").AsString() + ";" + inscricao);
        d.FieldByName("chaveCpfFuncInsc").setAsString(cpfTitular + ";" + inscricao);
        d.FieldByName("chave").setAsString(entrada);
        d.FieldByName("codBeneficio").setAsString(plano.FieldByName("codigo").AsString());
    }
    const Currency valor = dependente.FieldByName("valorTotal").AsCurrency();
    d.FieldByName("valor").setAsCurrency(d.FieldByName("valor").AsCurrency() + valor);
    d.Post();
    // Without this second posting the titular's own share would still contain the dependant's
    // amount.
    TDataSet& p = tmpPlanoSaude;
    p.Edit();
    p.FieldByName("valorDependentes").setAsCurrency(p.FieldByName("valorDependentes").AsCurrency() + valor);
    p.Post();
    return true;
}

// Gives a row to plans that appear in the reimbursements. Rows must be grouped by person, as the
// loop stops at the first other idPessoa; a plan whose supplier is not found is skipped.
void TGeracaoDirf::addPlanosApenasComReembolso(int64_t idPessoa)
{
    if (!qrReembolsoPlanoSaude || !qrFornecedorPlanoSaude)
        return;
    TADOQuery& r = *qrReembolsoPlanoSaude;
    if (!r.Locate("idPessoa", Variant(idPessoa)))
        return;
    for (; !r.Eof() && r.FieldByName("idPessoa").AsInteger() == idPessoa; r.Next())
    {
        if (!qrFornecedorPlanoSaude->Locate("codigo", r.FieldByName("codBeneficio").Value()))
            continue;
        const std::string tipo = r.FieldByName("tipoBeneficiario").AsString();
        if (tipo == "T")
            AddPlanoSaudeColaborador(*qrFornecedorPlanoSaude, idPessoa, "", Currency(), true);
        else if (tipo == "D" && qrDependentes->Locate("id", r.FieldByName("idBeneficiario").Value()))
            AddPlanoSaudeDependente(*qrFornecedorPlanoSaude, *qrDependentes, idPessoa);
    }
}

// Works out the titular's own share once all movements are booked: 500.00 with 180.00 of
// dependants leaves 320.00. It starts from the two stored sums, so running it again gives the same
// result.
void TGeracaoDirf::ajustarValTitularPlandoSaude()
{
    // The index is on a field the loop does not change, so posting valorTitular cannot reorder the
    // rows during the walk.
    tmpPlanoSaude.setIndexFieldNames("idPessoa");
    tmpPlanoDep.setIndexFieldNames("cpfColaborador;inscricaoPlano");
    for (tmpPlanoSaude.First(); !tmpPlanoSaude.Eof(); tmpPlanoSaude.Next())
    {
        tmpPlanoSaude.Edit();
        tmpPlanoSaude.FieldByName("valorTitular")
            .setAsCurrency(tmpPlanoSaude.FieldByName("valor").AsCurrency() -
                           tmpPlanoSaude.FieldByName("valorDependentes").AsCurrency());
        tmpPlanoSaude.Post();
    }
}
