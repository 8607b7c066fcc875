/*
 * Builds in memory the yearly withholding figures of each beneficiary. The constructor lays out
 * the result datasets; a run then selects the paid people, fills the header records and walks the
 * selection, handing the cursor to gerarInformacoes, which consumes the adjacent rows of one CPF
 * and withholding code. The current beneficiary's identity and totals live in members that the
 * helper methods share, so those helpers depend on the selection standing on that beneficiary.
 * Totals reach the dataset when the group ends, and the adapter then decides whether the
 * beneficiary stays.
 */
#include "uGeracaoDirf.h"

#include "ADOQuery.h"
#include "ApiUtil.h"
#include "Formatacao.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uDirfAdapter.h"
#include "uHierarquia.h"
#include "uProgramas.h"

namespace
{
// One row of the field tables that the constructor passes to definir.
struct TCampoDef
{
    const char* nome;
    TFieldType tipo;
    // Length for string fields; the tables give 0 for types that have no length of their own.
    int tamanho;
};

// Only declares fields, in list order. The dataset is not usable until CreateDataSet, so several
// calls can add up to one layout, as the constructor does for the pensioner columns.
void definir(TDataSet& ds, std::initializer_list<TCampoDef> campos)
{
    for (const auto& c : campos)
        ds.addFieldDef(c.nome, c.tipo, c.tamanho);
}

// mes01, qtdMeses01, ... mes13, qtdMeses13.
void definirMeses(TDataSet& ds)
{
    // Month 13 is the thirteenth salary. The two-digit names must match those
    // GetValorMensalBeneficiario builds when it reads a row back.
    for (int m = 1; m <= 13; ++m)
    {
        ds.addFieldDef("mes" + StrZero(m, 2), TFieldType::ftCurrency);
        ds.addFieldDef("qtdMeses" + StrZero(m, 2), TFieldType::ftInteger);
    }
}

// Aliases for the constructor's field tables; memo, boolean and date-time fields are written there
// with the full enumerator.
constexpr TFieldType S = TFieldType::ftString;
constexpr TFieldType I = TFieldType::ftInteger;
constexpr TFieldType C = TFieldType::ftCurrency;
constexpr TFieldType D = TFieldType::ftDate;
} // namespace

// Keeps references to the adapter, the connection and the parameter dataset, so all three must
// outlive this object. The conference datasets are held as plain pointers and are not owned.
TGeracaoDirf::TGeracaoDirf(TDirfAdapterAbstract& adapter, TADOConnection& conexao)
    : adapter(adapter), fConexao(conexao), params(adapter.getTabelaDirf()), dlgSaveFile(adapter.getDlgSaveDialog()),
      emitirDirfConferencia(adapter.getDirfConferencia()), tmpImpressao(adapter.getImpressaoConferencia()),
      tmpImpressao13Sal(adapter.getImpressaoConferencia13()), anoCalendario(adapter.getAnoCalendario()),
      anoReferencia(lerConfiguracaoDirf().anoReferencia), valoresPensao(5, 5)
{
    definir(tmpGeracaoColaboradores, {{"id", I, 0},
                                      {"cpf", S, 11},
                                      {"nome", S, 60},
                                      {"codigo", S, 6},
                                      {"tipoPessoa", S, 1},
                                      {"codDepartamento", S, 14},
                                      {"codReceita", S, 4},
                                      {"chave", S, 16},
                                      {"descOutrosRenIsentos", S, 60},
                                      {"descInfoPensionistas", S, 200},
                                      {"descInfoPensionistasCompleta", TFieldType::ftMemo, 0},
                                      {"totalLucroDividendo", C, 0},
                                      {"totalValorPago", C, 0},
                                      {"totalOutrosRenIsentos", C, 0},
                                      {"totalOutrosTribExclusiva", C, 0},
                                      {"dataLaudo", D, 0}});
    // The source-person columns exist only for the pensioner type. AddColaborador asks the adapter
    // for the type again during the run, so it must not change after construction, or that method
    // would write to columns that were never defined.
    if (adapter.getTipoGeracao() == "P")
        definir(tmpGeracaoColaboradores, {{"nomeFonte", S, 60}, {"cpfFonte", S, 11}});
    tmpGeracaoColaboradores.CreateDataSet();

    definir(tmpGeracaoValores, {{"chaveRecCpf", S, 16},
                                {"chaveRecCpfIdent", S, 22},
                                {"cpf", S, 11},
                                {"codReceita", S, 4},
                                {"identificador", S, 5},
                                {"fundoCNPJ", S, 14},
                                {"fundoNome", S, 80},
                                {"pensaoCPF", S, 11},
                                {"pensaoDtNascimento", D, 0},
                                {"pensaoNome", S, 80},
                                {"pensaoDependencia", S, 2}});
    definirMeses(tmpGeracaoValores);
    tmpGeracaoValores.CreateDataSet();

    // Same month columns as the values dataset, so GetValorMensalBeneficiario can read a row of
    // either one.
    definir(tmpValoresFilhos, {{"chavePai", S, 200}, {"identificador", S, 5}});
    definirMeses(tmpValoresFilhos);
    tmpValoresFilhos.CreateDataSet();

    definir(tmpInformacoesComplementares, {{"cpf", S, 11},
                                           {"codReceita", S, 4},
                                           {"chave", S, 21},
                                           {"evento", S, 4},
                                           {"nomeEvento", S, 60},
                                           {"valor", C, 0}});
    tmpInformacoesComplementares.CreateDataSet();

    definir(tmpPlanoSaude, {{"idPessoa", I, 0},
                            {"cpf", S, 11},
                            {"codReceita", S, 4},
                            {"codBeneficio", S, 4},
                            {"evento", S, 4},
                            {"nomeTitular", S, 60},
                            {"inscricaoPlano", S, 14},
                            {"nomePlano", S, 100},
                            {"registroANS", S, 15},
                            {"valor", C, 0},
                            {"valorTitular", C, 0},
                            {"valorDependentes", C, 0},
                            {"apenasReembolso", TFieldType::ftBoolean, 0}});
    tmpPlanoSaude.CreateDataSet();

    definir(tmpBenPrevComplementar, {{"cpf", S, 11},
                                     {"fornecedor", S, 60},
                                     {"inscricao", S, 14},
                                     {"valor", C, 0},
                                     {"chave", S, 32},
                                     {"codReceita", S, 4}});
    tmpBenPrevComplementar.CreateDataSet();

    definir(tmpPlanoDep, {{"cpfColaborador", S, 11},
                          {"idDep", I, 0},
                          {"cpf", S, 11},
                          {"dataNascimento", TFieldType::ftDateTime, 0},
                          {"relacaoDep", S, 2},
                          {"nome", S, 60},
                          {"inscricaoPlano", S, 14},
                          {"chaveCpfInsc", S, 26},
                          {"chaveCpfFuncInsc", S, 26},
                          {"valor", C, 0},
                          {"chave", S, 500},
                          {"codBeneficio", S, 4}});
    tmpPlanoDep.CreateDataSet();

    // This query belongs to the object's lifetime: it is not among those that Processamento
    // releases at the end of a run.
    abrirConsultaMolestias();
}

TGeracaoDirf::~TGeracaoDirf() = default;

void TGeracaoDirf::Gerar()
{
    Processamento();
}

// The pointer stays owned by this object. The query is left out of the clean-up in Processamento,
// so callers can still read it after the run.
TDataSet* TGeracaoDirf::DataSetReembolsoPlanoSaude()
{
    return qrReembolsoPlanoSaude.get();
}

void TGeracaoDirf::Processamento()
{
    // The conference datasets belong to the adapter and may still hold rows of an earlier run.
    // Going to the first row before each delete empties them wherever the cursor stood.
    if (emitirDirfConferencia)
        for (TDataSet* ds : {tmpImpressao, tmpImpressao13Sal})
            if (ds && ds->Active())
                while (!ds->IsEmpty())
                {
                    ds->First();
                    ds->Delete();
                }
    erros.clear();
    avisos.clear();

    InicializandoVariaveis();
    carregarTabelaDeducoes();

    // The run's queries are closed on every way out, a failure included.
    struct TFecharConsultas
    {
        // The destructor does the work, so the release also happens when an exception leaves
        // Processamento. After that remunerados is null, and methods that read its current row can
        // no longer be called.
        TGeracaoDirf& g;
        ~TFecharConsultas()
        {
            g.remunerados.reset();
            g.movimentoCalculadoDirf.reset();
            g.eventosPensionistas.reset();
            g.qrBeneficios.reset();
            g.qrBenPrevComplementar.reset();
            g.qrValBenDep.reset();
        }
    } fechar{*this};

    // Has to come before GerarRegistros, because it also loads the establishment into hierarquia,
    // from which the declarant's name and company registration are taken.
    remunerados = consultarRemunerados(fConexao, adapter, params, anoCalendario, true, &hierarquia);
    GerarRegistros();
    AbreConsultaMovimentoCalculado();
    abrirConsultasPlanos();

    // Keeps the rows of one person together. gerarInformacoes relies on this when it drops a
    // rejected beneficiary, since it deletes forward from the first match and stops at the first
    // row that differs.
    if (emitirDirfConferencia)
        for (TDataSet* ds : {tmpImpressao, tmpImpressao13Sal})
            if (ds)
                ds->setIndexFieldNames("cpf;tipoPessoa;idPessoa");

    bool gerouColaborador = false;
    TADOQuery& q = *remunerados;
    q.First();
    while (!q.Eof())
    {
        // gerarInformacoes moves the cursor past the whole group itself, so only the other branch
        // calls Next. It must also stay on the left of the "or": with the flag first,
        // short-circuiting would skip the call after the first success, the cursor would stand
        // still and the loop would never end.
        if (!Trim(q.FieldByName("cpf").AsString()).empty())
            gerouColaborador = gerarInformacoes() || gerouColaborador;
        else
        {
            // A row without a CPF is reported and passed over; it does not count as a generated
            // beneficiary.
            AddCritica(TTipoCritica::tcAviso,
                       adapter.getTipoGeracao() == "P" ? "Pensionista " + Trim(q.FieldByName("nome").AsString()) +
                                                             " com CPF não informado, o mesmo não será gerado"
                                                       : "CPF não informado",
                       &q);
            q.Next();
        }
    }
    ajustarValTitularPlandoSaude();
    // Reached with the flag still false when the selection is empty, when no row has a CPF, or
    // when the adapter's condition turned every beneficiary down.
    if (!gerouColaborador)
        AddCritica(TTipoCritica::tcErro, "Não há registro de colaborador para geração da DIRF", nullptr);

    // The filter hides rows without deleting them. Type "P" shows only code 1111, type "N" shows
    // everything except 1111, and for another type both datasets stay unfiltered.
    const std::string tipo = adapter.getTipoGeracao();
    for (TDataSet* ds : {&tmpGeracaoColaboradores, &tmpGeracaoValores})
    {
        if (tipo == "P")
            ds->setOnFilterRecord([](TDataSet& d) { return d.FieldByName("codReceita").AsString() == "1111"; });
        else if (tipo == "N")
            ds->setOnFilterRecord([](TDataSet& d) { return d.FieldByName("codReceita").AsString() != "1111"; });
        ds->setFiltered(tipo == "P" || tipo == "N");
    }
}

// Handles one beneficiary, meaning the adjacent rows with the same CPF and withholding code, and
// leaves the cursor on the first row after them. Rows (A, 0561), (A, 0561), (A, 0588), (B, 0561)
// therefore take three calls, the first consuming two rows. Returns whether the beneficiary was
// kept.
bool TGeracaoDirf::gerarInformacoes()
{
    TADOQuery& q = *remunerados;
    // Cleared once per beneficiary and not per registration, so the amounts of several
    // registrations with the same CPF and code add up.
    for (Currency* t :
         {&totalRendimentoTributavel, &totalRendimentoTributavelMes, &totalRendimentoMolestia, &totalRenParcela65Anos,
          &totalPrevidenciaOficial, &totalPrevidenciaPrivada, &totalFAPI, &totalDependente, &dependenteDD13,
          &totalPensao, &totalImpostoRendaRetido, &totalRenLucroDividendoPJ, &totalRenValorPagoTitular,
          &totalRenOutrosRendimentos, &totalOutrosTribExclusiva, &totalReceitaPLR, &totalReceitaPLRPensaoAlimenticia,
          &totalReceitaPLRImpostoRenda})
        *t = Currency();
    descricaoVerbasOutrosRendimentos.clear();
    // Copied from the group's first row, because the cursor moves on while these values are still
    // needed for comparisons, keys and messages.
    cpfColaborador = q.FieldByName("cpf").AsString();
    codigoColaborador = q.FieldByName("codigo").AsString();
    nomeColaborador = q.FieldByName("nome").AsString();
    tipoPessoaColaborador = q.FieldByName("tipoPessoa").AsString();
    cInformacoesPensionistas.clear();
    cInformacoesPensionistasCompleta.clear();
    codReceitaColaborador = q.FieldByName("codRetencao").AsString();

    // Needs codReceitaColaborador to be set already, since it goes into the row's key. The row is
    // added before the amounts are known and removed below if the beneficiary does not qualify.
    AddColaborador(q);
    const int primeiraLinha = q.RecNo();
    while (!q.Eof() && q.FieldByName("cpf").AsString() == cpfColaborador &&
           q.FieldByName("codRetencao").AsString() == codReceitaColaborador)
    {
        // Unlike the totals, the monthly listing amounts start afresh for each registration.
        ZerarValoresColab();
        GerarValoresColaborador(q.FieldByName("id").AsInteger());
        GerarInformacoesPensionistas(q.FieldByName("id").AsInteger());
        valoresPensao.clear();
        // Must run before Next: it reads the registration's identity from the current row and the
        // monthly amounts that the next pass clears.
        AlimentarTabelaConferencia();
        q.Next();
        // The cursor is already on the following row here. With registrations 000010 and 000020 on
        // one CPF and code, the message is filed under 000020 and its text names 000010, the
        // group's first.
        if (!q.Eof() && q.FieldByName("codRetencao").AsString() == codReceitaColaborador &&
            q.FieldByName("cpf").AsString() == cpfColaborador)
            AddCritica(
                TTipoCritica::tcAviso,
                "CPF já informado na matrícula " + codigoColaborador + ". Será unificado as informações para DIRF", &q);
    }

    // Messages about the beneficiary as a whole name its first registration.
    auto criticaBeneficiario = [&](const std::string& texto) {
        // Unless the rows have run out, the cursor now stands on the next beneficiary. It goes
        // back only to build the message key and is then restored; left on the first row, it would
        // make the caller's loop process this group again.
        const int atual = q.RecNo();
        const bool fim = q.Eof();
        if (!fim)
            q.setRecNo(primeiraLinha);
        AddCritica(TTipoCritica::tcAviso, texto, &q);
        if (!fim)
            q.setRecNo(atual);
    };

    bool negativo = false;
    // Each negative total is raised to zero on its own before the income is summed. Taxable income
    // of 1000 with -200 of illness income thus counts as 1000, not 800. One message covers however
    // many totals were changed.
    for (Currency* t :
         {&totalRendimentoTributavel, &totalRendimentoMolestia, &totalRenParcela65Anos, &totalPrevidenciaOficial,
          &totalPrevidenciaPrivada, &totalFAPI, &totalDependente, &totalPensao, &totalImpostoRendaRetido})
        if (*t < Currency())
        {
            *t = Currency();
            negativo = true;
        }
    if (negativo)
        criticaBeneficiario("Valor(res) negativo(s), zerados para DIRF");

    AtualizaTotaisColaborador(cpfColaborador);

    // Profit-sharing, the amount paid to the holder and other exclusively taxed income are left
    // out of this sum, so they do not help a beneficiary meet the adapter's condition through it.
    const Currency rendimento = totalRendimentoTributavel + totalRendimentoMolestia + totalRenLucroDividendoPJ +
                                totalRenParcela65Anos + totalRenOutrosRendimentos;
    if (adapter.getCondicaoGerarRegistroColaborador(rendimento, totalImpostoRendaRetido))
        return true;

    // Undoes AddColaborador for this CPF and code. A profit-sharing row of the same person has a
    // different key and is not matched here.
    if (tmpGeracaoColaboradores.Locate("chave", Variant(cpfColaborador + ";" + codReceitaColaborador)))
        tmpGeracaoColaboradores.Delete();
    // Deleting a row leaves the cursor on the one after it, which is why the loop has no Next. The
    // withholding code is compared too, so rows of the same CPF under another code are kept.
    if (emitirDirfConferencia)
        for (TDataSet* ds : {tmpImpressao, tmpImpressao13Sal})
            if (ds && ds->Locate("chave", Variant(cpfColaborador + ";" + tipoPessoaColaborador)))
                while (!ds->Eof() && ds->FieldByName("cpf").AsString() == cpfColaborador &&
                       ds->FieldByName("codReceita").AsString() == codReceitaColaborador)
                    ds->Delete();
    if (params.FieldByName("mostrarSemRendimento").AsString() == "1")
        criticaBeneficiario("Sem rendimento para geração");
    return false;
}

// The dataset passed in must be remunerados itself, standing on the beneficiary's first row,
// because GetDataLaudoMolestia reads the person from that member and not from the parameter.
void TGeracaoDirf::AddColaborador(TDataSet& q)
{
    TDataSet& c = tmpGeracaoColaboradores;
    c.Append();
    c.FieldByName("cpf").setAsString(q.FieldByName("cpf").AsString());
    c.FieldByName("id").setAsInteger(q.FieldByName("id").AsInteger());
    c.FieldByName("codigo").setAsString(q.FieldByName("codigo").AsString());
    c.FieldByName("tipoPessoa").setAsString(q.FieldByName("tipoPessoa").AsString());
    c.FieldByName("codDepartamento").setAsString(q.FieldByName("codDepartamento").AsString());
    c.FieldByName("nome").setAsString(RetiraSimbolos(RetiraAcentos(q.FieldByName("nome").AsString()), ""));
    c.FieldByName("codReceita").setAsString(codReceitaColaborador);
    // CPF and code identify the row: 11 digits, a semicolon and 4 digits, as in
    // "11122233344;0561", fill the field's 16 characters exactly.
    c.FieldByName("chave").setAsString(q.FieldByName("cpf").AsString() + ";" + codReceitaColaborador);
    c.FieldByName("dataLaudo").setAsDateTime(GetDataLaudoMolestia());
    if (adapter.getTipoGeracao() == "P")
    {
        c.FieldByName("cpfFonte").setAsString(q.FieldByName("cpfFonte").AsString());
        c.FieldByName("nomeFonte").setAsString(q.FieldByName("nomeFonte").AsString());
    }
    c.Post();
}

// Gives the current person a second row under the profit-sharing code. Further calls for the same
// CPF find that row and return, so it is added once however many movements or registrations lead
// here.
void TGeracaoDirf::AddColaboradorPLR()
{
    TADOQuery& q = *remunerados;
    TDataSet& c = tmpGeracaoColaboradores;
    const std::string chave = q.FieldByName("cpf").AsString() + ";" + COD_RECEITA_PLR;
    if (c.Locate("chave", Variant(chave)))
        return;
    c.Append();
    c.FieldByName("cpf").setAsString(q.FieldByName("cpf").AsString());
    c.FieldByName("id").setAsInteger(q.FieldByName("id").AsInteger());
    c.FieldByName("codigo").setAsString(q.FieldByName("codigo").AsString());
    c.FieldByName("nome").setAsString(q.FieldByName("nome").AsString());
    c.FieldByName("codDepartamento").setAsString(q.FieldByName("codDepartamento").AsString());
    c.FieldByName("codReceita").setAsString(COD_RECEITA_PLR);
    c.FieldByName("chave").setAsString(chave);
    c.FieldByName("dataLaudo").setAsDateTime(GetDataLaudoMolestia());
    c.Post();
}

// Overwrites the stored totals with the members' values, so it belongs after the last registration
// of the group has been added up. A key that is not found is skipped silently.
void TGeracaoDirf::AtualizaTotaisColaborador(const std::string& cpf)
{
    TDataSet& c = tmpGeracaoColaboradores;
    if (c.Locate("chave", Variant(cpf + ";" + codReceitaColaborador)))
    {
        c.Edit();
        c.FieldByName("totalLucroDividendo").setAsCurrency(totalRenLucroDividendoPJ);
        c.FieldByName("totalValorPago").setAsCurrency(totalRenValorPagoTitular);
        c.FieldByName("totalOutrosRenIsentos").setAsCurrency(totalRenOutrosRendimentos);
        c.FieldByName("descOutrosRenIsentos").setAsString(descricaoVerbasOutrosRendimentos);
        c.FieldByName("totalOutrosTribExclusiva").setAsCurrency(totalOutrosTribExclusiva);
        // Empty texts are not written, which leaves the field as it was when the row was added.
        if (!cInformacoesPensionistas.empty())
            c.FieldByName("descInfoPensionistas").setAsString(cInformacoesPensionistas);
        if (!cInformacoesPensionistasCompleta.empty())
            c.FieldByName("descInfoPensionistasCompleta").setAsString(cInformacoesPensionistasCompleta);
        c.Post();
    }
    // This row exists only if AddColaboradorPLR created it. Its exclusive-taxation total is the
    // profit-sharing income, while the main row above receives totalOutrosTribExclusiva.
    if (c.Locate("chave", Variant(cpf + ";" + COD_RECEITA_PLR)))
    {
        c.Edit();
        c.FieldByName("totalOutrosTribExclusiva").setAsCurrency(totalReceitaPLR);
        c.Post();
    }
}

// Files a message without repeating it. Without a dataset the message is general; with one, it is
// grouped under the current row's code and name, so the caller must position the cursor first.
void TGeracaoDirf::AddCritica(TTipoCritica tipo, const std::string& texto, TDataSet* dataset)
{
    TCriticasDirf& lista = tipo == TTipoCritica::tcErro ? erros : avisos;
    if (!dataset)
    {
        for (const auto& c : lista)
            if (!c.doBeneficiario && c.texto == texto)
                return;
        lista.push_back({texto, {}, false});
        return;
    }
    const std::string chave =
        dataset->FieldByName("codigo").AsString() + " - " + dataset->FieldByName("nome").AsString();
    // The same text twice for "000010 - NAME" leaves one item, and a different text becomes a
    // second item of the same entry. The flag keeps a general message with an identical text from
    // being taken for a beneficiary.
    for (auto& c : lista)
        if (c.doBeneficiario && c.texto == chave)
        {
            for (const auto& i : c.itens)
                if (i == texto)
                    return;
            c.itens.push_back(texto);
            return;
        }
    lista.push_back({chave, {texto}, true});
}

// Looks up the person on the current row of remunerados, so it is meant for use during a run. A
// person without a matching record gets the "no date" value, not a zero date.
TDateTime TGeracaoDirf::GetDataLaudoMolestia()
{
    if (qrMovMolestias && qrMovMolestias->Locate("idPessoa", Variant(remunerados->FieldByName("id").AsInteger())))
        return qrMovMolestias->FieldByName("dataLaudo").AsDateTime();
    return DIRF_SEM_DATA;
}

void TGeracaoDirf::GerarRegistros()
{
    // The records are rebuilt on each run, so pointers obtained earlier from RegInformacao and its
    // siblings are invalid after the next one.
    fRegInformacao = std::make_unique<TDirfRegInformacao>();
    fRegInformacao->SetAnoCalendario(anoCalendario);
    // A receipt number left in the parameters is passed on only for type "R"; otherwise the record
    // gets an empty one.
    const bool retificadora = params.FieldByName("tipoDeclaracao").AsString() == "R";
    fRegInformacao->SetDeclaracaoRetificadora(retificadora);
    fRegInformacao->SetNumeroRecibo(retificadora ? params.FieldByName("numeroRecibo").AsString() : "");

    fRegResponsavel = std::make_unique<TDirfRegResponsavel>();
    fRegResponsavel->setCPF(params.FieldByName("respCpf").AsString());
    fRegResponsavel->setNome(params.FieldByName("respNome").AsString());
    fRegResponsavel->setDDD(params.FieldByName("respDDD").AsString());
    fRegResponsavel->setFone(params.FieldByName("respTelefone").AsString());
    fRegResponsavel->setRamal(params.FieldByName("respRamal").AsString());
    fRegResponsavel->setFax(params.FieldByName("respFax").AsString());
    fRegResponsavel->setEmail(params.FieldByName("respEmail").AsString());

    // Both are dropped first so that just one declarant record exists afterwards, even if the kind
    // of declarant differs from the previous run. The other getter returns null.
    fRegDeclaracaoPF.reset();
    fRegDeclaracaoPJ.reset();
    auto sim = [&](const char* campo) { return params.FieldByName(campo).AsString() == "1"; };
    if (adapter.getPessoaJuridica())
    {
        auto& pj = *(fRegDeclaracaoPJ = std::make_unique<TDirfRegDeclaracaoPJ>());
        pj.SetCNPJ(hierarquia ? hierarquia->Inscricao() : "");
        pj.SetNome(hierarquia ? hierarquia->Nome() : "");
        pj.SetNatureza(params.FieldByName("naturezaDeclarante").AsString());
        pj.SetCPFResponsavelPeranteCNPJ(params.FieldByName("respCpfPeranteCnpj").AsString());
        pj.SetIndicadorSocioOstensivo(sim("indicadorSocioOstensivo"));
        pj.SetPlanoAssistenciaSaude(sim("indicadorPlanoSaudePJ"));
        pj.SetDeclaracaoExtincao(sim("declaracaoExtincao"));
        // A date still stored in the parameters is ignored unless the extinction flag is set.
        pj.SetDataEvento(sim("declaracaoExtincao") ? params.FieldByName("dataEventoPJ").AsDateTime() : DIRF_SEM_DATA);
    }
    else
    {
        auto& pf = *(fRegDeclaracaoPF = std::make_unique<TDirfRegDeclaracaoPF>());
        // The individual's CPF comes from the parameters, whereas the name, as for a company,
        // comes from the establishment.
        pf.setCPF(params.FieldByName("cpfPessoaFisica").AsString());
        pf.setNome(hierarquia ? hierarquia->Nome() : "");
        pf.setTitularServicosNotariais(sim("titularServicos"));
        pf.setPlanoAssistenciaSaude(sim("indicadorPlanoSaudePF"));
        // The event type and date go out only when the estate is being closed. The date of death
        // and the executor's data below are handed over whatever the flags say.
        const bool encerramento = sim("encerramentoEspolio");
        pf.setEncerramentoEspolio(encerramento);
        pf.setTipoEvento(encerramento ? params.FieldByName("eventoPessoaFisica").AsString() : "");
        pf.setDataEvento(encerramento ? params.FieldByName("dataEventoPF").AsDateTime() : DIRF_SEM_DATA);
        pf.setSocioOstensivo(sim("indicadorSocioOstensivo"));
        pf.setDeclaranteFalecido(sim("declaranteFalecido"));
        pf.setDataObito(params.FieldByName("dataObito").AsDateTime());
        pf.setSituacaoEspolio(params.FieldByName("situacaoEspolio").AsString());
        pf.setCPFInventariante(params.FieldByName("cpfInventariante").AsString());
        pf.setNomeInventariante(params.FieldByName("nomeInventariante").AsString());
    }
}

void TGeracaoDirf::ZerarValoresColab()
{
    if (emitirDirfConferencia)
        valorColaboradorDIRF = TInformacoesMensaisDirf{};
}

// Writes one registration to the conference listing: twelve monthly rows and, for most codes, one
// row for the thirteenth salary.
void TGeracaoDirf::AlimentarTabelaConferencia()
{
    if (!emitirDirfConferencia || !tmpImpressao || !tmpImpressao13Sal)
        return;
    TInformacoesMensaisDirf& v = valorColaboradorDIRF;
    // Covers all thirteen positions, but only taxable income; the other amounts are listed with
    // their sign.
    for (Currency& r : v.rendTributavel.valores)
        if (r < Currency())
            r = Currency();
    TADOQuery& q = *remunerados;
    // This key joins CPF and person type, unlike the key of tmpGeracaoColaboradores, which joins
    // CPF and withholding code.
    const std::string chave = q.FieldByName("cpf").AsString() + ";" + q.FieldByName("tipoPessoa").AsString();
    for (int m = 1; m <= 12; ++m)
    {
        const size_t i = static_cast<size_t>(m - 1);
        TDataSet& t = *tmpImpressao;
        t.Append();
        t.FieldByName("codReceita").setAsString(codReceitaColaborador);
        // Source and target columns share their names except for the person's id, which the
        // selection calls "id".
        for (const char* campo : {"idPessoa", "codigo", "nome", "cpf", "tipoPessoa"})
            t.FieldByName(campo).setValue(q.FieldByName(std::string(campo) == "idPessoa" ? "id" : campo).Value());
        t.FieldByName("chave").setAsString(chave);
        t.FieldByName("numeroProcesso").setAsString(v.processo);
        t.FieldByName("naturezaRendimento").setAsString(v.natureza);
        // The registration's total is repeated on all twelve rows, so adding the column up would
        // count it twelve times.
        t.FieldByName("quantidadeMeses").setAsInteger(v.qtdMesesTotal);
        t.FieldByName("mes").setAsString(UpperCase(RetiraAcentos(nomeMes(m))));
        t.FieldByName("valorRendTrib").setAsCurrency(v.rendTributavel.valores[i]);
        t.FieldByName("valorPrevOficial").setAsCurrency(v.prevOficial.valores[i]);
        t.FieldByName("valorPrevPrivada").setAsCurrency(v.prevPrivada.valores[i]);
        t.FieldByName("valorDependente").setAsCurrency(v.dependente.valores[i]);
        t.FieldByName("valorDeducao").setAsCurrency(v.deducaoSimp.valores[i]);
        t.FieldByName("valorPensao").setAsCurrency(v.pensao.valores[i]);
        t.FieldByName("valorIRRF").setAsCurrency(v.irrf.valores[i]);
        t.FieldByName("despJudiciais").setAsCurrency(v.despJudiciais.valores[i]);
        t.Post();
    }
    // Code 3802 gets its monthly rows but no thirteenth-salary row.
    if (codReceitaColaborador == "3802")
        return;
    TDataSet& t = *tmpImpressao13Sal;
    t.Append();
    t.FieldByName("codReceita").setAsString(codReceitaColaborador);
    t.FieldByName("idPessoa").setValue(q.FieldByName("id").Value());
    t.FieldByName("cpf").setValue(q.FieldByName("cpf").Value());
    t.FieldByName("tipoPessoa").setValue(q.FieldByName("tipoPessoa").Value());
    t.FieldByName("chave").setAsString(chave);
    // Index 12 is the thirteenth position, since month m is stored at m - 1.
    t.FieldByName("valorRendTrib13Sal").setAsCurrency(v.rendTributavel.valores[12]);
    t.FieldByName("valorPrevOficial13Sal").setAsCurrency(v.prevOficial.valores[12]);
    t.FieldByName("valorPrevPrivada13Sal").setAsCurrency(v.prevPrivada.valores[12]);
    t.FieldByName("valorDependente13Sal").setAsCurrency(v.dependente.valores[12]);
    t.FieldByName("valorDeducao13Sal").setAsCurrency(v.deducaoSimp.valores[12]);
    t.FieldByName("valorPensao13Sal").setAsCurrency(v.pensao.valores[12]);
    t.FieldByName("valorIRRF13Sal").setAsCurrency(v.irrf.valores[12]);
    t.Post();
}

// Reads the dataset's current row without moving it: mes01 goes to index 0 and mes13 to index 12.
// The qtdMeses columns are not returned.
TValoresMensaisDirf TGeracaoDirf::GetValorMensalBeneficiario(TDataSet& dataset)
{
    TValoresMensaisDirf r;
    for (int m = 1; m <= 13; ++m)
        r.valores[static_cast<size_t>(m - 1)] = dataset.FieldByName("mes" + StrZero(m, 2)).AsCurrency();
    return r;
}
