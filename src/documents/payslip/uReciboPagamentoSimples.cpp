/*
 * Builds the in-memory data of the simple payment receipt for three kinds of people, each read
 * from its own view. One query finds the people with their net pay, a second one per person finds
 * the printable events, and these are laid side by side in tmpImpressao, earnings and deductions
 * sharing rows. tmpPessoas is then derived from those rows with one record per person. The steps
 * depend on that order, since the columns of the print set are copied from the open person query.
 * The variant chosen at construction changes the selected columns, the event kinds, the sorting
 * and the use of history.
 */
#include "uReciboPagamentoSimples.h"

#include "ADOQuery.h"
#include "ConfiguradorTexto.h"
#include "Constantes.h"
#include "Formatacao.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uCompetencia.h"

#include <algorithm>
#include <array>
#include <map>

namespace
{

// Writes a PostgreSQL array literal: ids 4 and 7 give "{4,7}". An empty list gives "{}", which
// matches nobody.
std::string arrayIds(const std::vector<int>& ids)
{
    std::string s = "{";
    for (size_t i = 0; i < ids.size(); ++i)
        s += (i ? "," : "") + std::to_string(ids[i]);
    return s + "}";
}

constexpr const char* MASCARA_VALOR = "###,###,##0.00";

} // namespace

// Accepts the same three kinds that visaoTipoPessoa maps to a view; a new kind has to be added in
// both.
bool isTipoReciboSimples(const std::string& tipoPessoa)
{
    return tipoPessoa == "A" || tipoPessoa == "D" || tipoPessoa == "E";
}

// The result is placed in the SQL as a table name, so it comes from fixed texts and never from the
// argument. An empty result means the kind has no simple receipt.
std::string TReciboPagamentoSimples::visaoTipoPessoa(const std::string& tipoPessoa)
{
    if (tipoPessoa == "A")
        return "autonomos";
    if (tipoPessoa == "D")
        return "diretores";
    if (tipoPessoa == "E")
        return "estagiarios";
    return {};
}

TReciboPagamentoSimples::TReciboPagamentoSimples(TADOConnection& conexao, TVariante variante)
    : fConexao(conexao), fVariante(variante)
{
}

// Has to be called before gerarDados. The month, year and process are stored in any case, but
// history is switched on only for vColaborador.
void TReciboPagamentoSimples::setHistorico(int mes, int ano, const std::string& processo)
{
    fHistorico = fVariante == TVariante::vColaborador;
    fMesHistorico = mes;
    fAnoHistorico = ano;
    fProcessoHistorico = processo;
}

void TReciboPagamentoSimples::abrir(TADOQuery& q)
{
    // Set before Open, because the fields are created when the query opens.
    q.setEnableBCD(fVariante == TVariante::vGestor);
    q.Open();
}

std::unique_ptr<TADOQuery> TReciboPagamentoSimples::abrirPessoas(const std::string& visao, const std::vector<int>& ids,
                                                                 int idProcesso)
{
    // The builder receives a pointer to this local, so it has to live until getInstruction has
    // produced the text. Without history it is filled but not used.
    TCompetencia competencia;
    competencia.setMesAno(static_cast<uint8_t>(fMesHistorico), static_cast<uint16_t>(fAnoHistorico));
    auto historico = [&](TQueryBuilder& b) {
        if (!fHistorico)
            return;
        b.setModoHistorico(true);
        b.setCompetencia(&competencia);
        b.setProcessoHistorico(fProcessoHistorico, false);
    };
    // Each person's net-pay line of the process.
    TQueryBuilder sub(visao, "t");
    sub.setFields("t.id, fpc.idProcesso, fpc.valor, e.nome");
    sub.addLeftJoin("fp_calculado", "fpc", "fpc.idpessoa = t.id");
    sub.addLeftJoin("fp_eventos", "e", "e.codigo = fpc.evento");
    // These tests on the joined row make the left join act as an inner one: a person without a
    // 'TLIQ' line in the process is dropped and gets no receipt.
    sub.addWhere("fpc.idProcesso = :idprocesso and fpc.evento = 'TLIQ'");
    // Grouping by every selected column folds identical rows into one, so a repeated join match
    // does not repeat the person.
    sub.setGroupBy("t.id, fpc.idProcesso, fpc.valor, e.nome");

    const bool gestor = fVariante == TVariante::vGestor;
    // The first query becomes the source of the second, so its :idprocesso placeholder ends up in
    // the final text and is bound there.
    TQueryBuilder b(&sub, "sub");
    // The aliases are read by name later: PESSOA_ID separates the people in putDataSetPessoas, and
    // liquidoNome and valor fill the net line. Renaming one here breaks those steps.
    b.setFields(
        std::string("t.*, sub.id PESSOA_ID, sub.nome liquidoNome, sub.valor, sub.idProcesso, c.codigo codCargo, "
                    "c.nome nomeCargo, d.nome DEPTO_NOME,") +
        "t.codDepartamento departamento," +
        (gestor ? "trim(a.codBanco) codbanco, trim(a.codigo) codAgencia, trim(a.nome) nomeAgencia, "
                  "a.digitoVerificador, trim(b.nome) nomeBanco,"
                : "a.codBanco, a.codigo codAgencia, a.nome nomeAgencia, a.digitoVerificador, b.nome nomeBanco,") +
        "h.codigo HIER_CODIGO, h.nome HIER_NOME, h.end_cep HIER_CEP, h.end_logradouro HIER_RUA,"
        "h.end_numero HIER_NUM, h.end_bairro HIER_BAIRRO, h.end_cidade HIER_CIDADE, h.end_uf HIER_UF," +
        (gestor ? "h.tipoInscricao HIER_TIPO_INSCRICAO, h.numInscricao HIER_NUM_INSCRICAO"
                : "h.tipoInscricao HIER_TIPO_INSCRICAO, h.numInscricao HIER_NUM_INSCRICAO, "
                  "cast('' as varchar(1)) as observacaoservico"));
    // Joins the view again by id to reach all its columns. This and the lookups below are left
    // joins, so a missing department, job or bank leaves empty columns instead of removing the
    // person.
    b.addLeftJoin(visao, "t", "t.id = sub.id");
    b.addLeftJoin("hierarquias", "h", "h.codigo = t.codHierarquia");
    b.addLeftJoin("departamentos", "d", "t.codDepartamento = d.codigo");
    b.addLeftJoin("cargos", "c", "c.codigo = t.codCargo");
    b.addLeftJoin("agencias", "a", "a.id = t.idAgencia");
    b.addLeftJoin("bancos", "b", "b.codigo = a.codBanco");
    // The whole list travels as one array parameter, so the statement text is the same for any
    // number of people, and an id given twice still yields the person once.
    b.addWhere("t.id = any(cast(:pessoas as int[]))");
    // Only vGestor has a defined order; for vColaborador the database decides the sequence.
    if (gestor)
        b.setOrderBy("t.codHierarquia, " + ordemNome("t.nome") + ", t.codigo");
    historico(b);
    b.setConexaoInterna(&fConexao);
    auto q = std::make_unique<TADOQuery>(&fConexao);
    // The text is rendered here, after the joins, order and history are set; a later change to the
    // builder would have no effect on this query.
    q->setSQL(b.getInstruction());
    q->ParamByName("idprocesso").setValue(Variant(int64_t{idProcesso}));
    q->ParamByName("pessoas").setValue(Variant(arrayIds(ids)));
    abrir(*q);
    return q;
}

// Returns an open query, owned by the caller, with the lines one person has in one process.
std::unique_ptr<TADOQuery> TReciboPagamentoSimples::abrirEventos(int idPessoa, int idProcesso)
{
    TCompetencia competencia;
    competencia.setMesAno(static_cast<uint8_t>(fMesHistorico), static_cast<uint16_t>(fAnoHistorico));
    TQueryBuilder b("fp_calculado", "c");
    b.setFields("p.id, p.codigo, c.evento, e.nome nomeEvento, e.tipo, c.referencia, c.valor");
    b.addLeftJoin("fp_eventos", "e", "e.codigo = c.evento");
    b.addLeftJoin("pessoas", "p", "p.id = c.idPessoa");
    // The test on e also drops a calculated line whose event code has no row in fp_eventos.
    b.addWhere("c.idProcesso = :idprocesso and c.idPessoa = :idpessoa and e.imprimeReciboPag = '1'");
    // The text starts with "and" because it continues the previous condition. Kind 'I' is left out
    // for vGestor, whose print set has no eventoI, nomeI and valorI columns to receive it.
    b.addWhere(fVariante == TVariante::vGestor ? "and (e.tipo IN ('V', 'D'))" : "and (e.tipo IN ('V', 'D', 'I'))");
    // Earnings first, then informative lines, then deductions, each by event code.
    b.setOrderBy("tipo desc, evento");
    if (fHistorico)
    {
        b.setModoHistorico(true);
        b.setCompetencia(&competencia);
        b.setProcessoHistorico(fProcessoHistorico, false);
    }
    b.setConexaoInterna(&fConexao);
    auto q = std::make_unique<TADOQuery>(&fConexao);
    q->setSQL(b.getInstruction());
    q->ParamByName("idprocesso").setValue(Variant(int64_t{idProcesso}));
    q->ParamByName("idpessoa").setValue(Variant(int64_t{idPessoa}));
    abrir(*q);
    return q;
}

// Rebuilds both in-memory sets from scratch. The print set takes the columns of the person query
// plus the receipt's own; the people set takes the structure of the pessoas table.
void TReciboPagamentoSimples::criarDataSets(TDataSet& pessoas)
{
    // Closed and cleared first, so that gerarDados can run more than once on the same object with
    // a different view.
    tmpImpressao.Close();
    tmpImpressao.FieldDefs().clear();
    for (int i = 0; i < pessoas.FieldCount(); ++i)
    {
        TFieldDef def = pessoas.Fields(i).definicao();
        def.obrigatorio = false;
        // The query selects t.* along with named columns, so a name can occur twice; the first
        // occurrence defines the column.
        if (!tmpImpressao.FindField(def.nome))
            tmpImpressao.addFieldDef(def.nome, def.tipo, def.tamanho);
    }
    const bool comInformativos = fVariante == TVariante::vColaborador;
    // One row carries an earning and a deduction side by side. The suffix letter is the event
    // kind, and putDataSetRecibo builds the column names from it.
    std::vector<std::pair<std::string, TFieldType>> linhas = {{"eventoV", TFieldType::ftString},
                                                              {"nomeV", TFieldType::ftString},
                                                              {"valorV", TFieldType::ftCurrency},
                                                              {"eventoD", TFieldType::ftString},
                                                              {"nomeD", TFieldType::ftString}};
    if (comInformativos)
        linhas.insert(
            linhas.end(),
            {{"valorI", TFieldType::ftCurrency}, {"eventoI", TFieldType::ftString}, {"nomeI", TFieldType::ftString}});
    linhas.insert(linhas.end(), {{"valorD", TFieldType::ftCurrency},
                                 {"nomeLiquido", TFieldType::ftString},
                                 {"valorLiquido", TFieldType::ftCurrency},
                                 {"mensagem", TFieldType::ftMemo}});
    // The vColaborador query already selects an observacaoservico column, so only the other
    // variant adds one here.
    if (!comInformativos)
        linhas.emplace_back("observacaoServico", TFieldType::ftMemo);
    for (const auto& [nome, tipo] : linhas)
    {
        // A column copied from the person query keeps its own type and size.
        if (tmpImpressao.FindField(nome))
            continue;
        // The rfind call is a prefix test. Texts starting with "evento" get 4 characters and other
        // texts 50; types that are not ftString get size 0, so eventoV is 4, nomeV 50 and valorV
        // 0.
        const int tamanho = tipo != TFieldType::ftString ? 0 : nome.rfind("evento", 0) == 0 ? 4 : 50;
        tmpImpressao.addFieldDef(nome, tipo, tamanho);
    }
    tmpImpressao.CreateDataSet();
    // FindField copes with valorI, which vGestor does not have. The net amount gets the mask only
    // for vColaborador.
    for (const char* campo : {"valorV", "valorD", "valorI", "valorLiquido"})
        if (TField* f = tmpImpressao.FindField(campo); f && (comInformativos || std::string(campo) != "valorLiquido"))
            f->DisplayFormat = MASCARA_VALOR;

    // Every column of pessoas as the database reports it, then the person and department the lines link on.
    tmpPessoas.Close();
    tmpPessoas.FieldDefs().clear();
    TQueryBuilder b("pessoas");
    b.setFields("*");
    // A condition that is never true: the query returns no rows, only the column definitions.
    b.addWhere("1<>1");
    b.setConexaoInterna(&fConexao);
    TADOQuery estrutura(&fConexao);
    estrutura.setSQL(b.getInstruction());
    estrutura.Open();
    for (int i = 0; i < estrutura.FieldCount(); ++i)
    {
        const TFieldDef& def = estrutura.Fields(i).definicao();
        tmpPessoas.addFieldDef(def.nome, def.tipo, def.tamanho);
    }
    tmpPessoas.addFieldDef("PESSOA_ID", TFieldType::ftInteger);
    // A person without a department still gets a receipt; the column is not required.
    tmpPessoas.addFieldDef("departamento", TFieldType::ftString, 13);
    tmpPessoas.CreateDataSet();
}

// Builds the footer message of one person. Without an open, filled message dataset that has a
// valor column, the result is a lone carriage return, the same ending a real message gets.
std::string TReciboPagamentoSimples::textoMensagem(TDataSet& pessoa)
{
    if (!fMensagem || !fMensagem->Active() || fMensagem->IsEmpty() || !fMensagem->FindField("valor"))
        return "\r";
    // Two different valor columns are involved: this one is the person's net amount, the one in
    // fMensagem is the message text.
    const std::string valor = FormatCurr("R$ ###,###,##0.00", pessoa.FieldByName("valor").AsCurrency());
    std::string texto =
        ConverteVariaveis({"<ValorLiquido>"}, {Variant(valor)}, Trim(fMensagem->FieldByName("valor").AsString()));
    // Constants are replaced after <ValorLiquido>, so they are looked for in the text that already
    // holds the amount.
    return (fContexto ? ConverteConstantes(texto, *fContexto) : ConverteConstantes(texto)) + "\r";
}

// Turns each person into a block of rows. The n-th event of a kind goes into the block's n-th row,
// so the block is as long as the most frequent kind: three earnings and one deduction take three
// rows, the deduction sharing the first.
void TReciboPagamentoSimples::putDataSetRecibo(TDataSet& DataSetOrigem)
{
    for (DataSetOrigem.First(); !DataSetOrigem.Eof(); DataSetOrigem.Next())
    {
        const int idPessoa = static_cast<int>(DataSetOrigem.FieldByName("id").AsInteger());
        const int idProcesso = static_cast<int>(DataSetOrigem.FieldByName("idProcesso").AsInteger());
        // Worked out once per person and repeated on each row of the block.
        const std::string mensagem = textoMensagem(DataSetOrigem);
        const auto eventos = abrirEventos(idPessoa, idProcesso);

        // The rows of the person's block, as positions in tmpImpressao, and how many lines each kind wrote.
        std::vector<int> bloco;
        // A kind not seen yet starts at 0, because the map creates a missing entry with that
        // count.
        std::map<char, size_t> escritas;
        char ultimoTipo = 0;
        // Copies every column the two sets share by name. It runs for each appended row, so all
        // rows of a block carry the person's data, including the PESSOA_ID that putDataSetPessoas
        // groups by.
        auto preencherPessoa = [&] {
            for (int i = 0; i < DataSetOrigem.FieldCount(); ++i)
                if (TField* f = tmpImpressao.FindField(DataSetOrigem.Fields(i).FieldName()))
                    f->setValue(DataSetOrigem.Fields(i).Value());
            tmpImpressao.FieldByName("mensagem").setAsString(mensagem);
        };
        for (eventos->First(); !eventos->Eof(); eventos->Next())
        {
            const std::string tipo = UpperCase(Trim(eventos->FieldByName("tipo").AsString()));
            // The kind becomes a column suffix, so anything but a single letter has no column to
            // go to and is skipped.
            if (tipo.size() != 1)
                continue;
            const char k = tipo[0];
            // Takes the count before adding one, which is the zero-based row for this event within
            // the block.
            const size_t linha = escritas[k]++;
            ultimoTipo = k;
            // A row at this position was already added by another kind and is completed; otherwise
            // the block grows. With events V, V, D the first two append rows 0 and 1, and D has
            // position 0 and edits row 0.
            if (linha < bloco.size())
            {
                tmpImpressao.setRecNo(bloco[linha]);
                tmpImpressao.Edit();
            }
            else
            {
                tmpImpressao.Append();
                preencherPessoa();
            }
            tmpImpressao.FieldByName(std::string("evento") + k).setValue(eventos->FieldByName("evento").Value());
            tmpImpressao.FieldByName(std::string("nome") + k).setValue(eventos->FieldByName("nomeEvento").Value());
            tmpImpressao.FieldByName(std::string("valor") + k).setValue(eventos->FieldByName("valor").Value());
            tmpImpressao.Post();
            // bloco has not changed since the branch above, so this holds exactly for an appended
            // row. Its position stays valid because new rows go to the end.
            if (linha >= bloco.size())
                bloco.push_back(tmpImpressao.RecNo());
        }
        // The net amount: the row after the last kind's last line, the block's last row when that kind filled the
        // block, a row of its own when the person has no printable line.
        if (bloco.empty())
        {
            tmpImpressao.Append();
            preencherPessoa();
        }
        else
        {
            // With three V and one D the last kind has written one line, so the net goes to index
            // 1, the second row. With one V and three D the count is 3, which is past the end, and
            // min brings it back to index 2.
            const size_t ultimas = escritas[ultimoTipo];
            tmpImpressao.setRecNo(bloco[std::min(ultimas, bloco.size() - 1)]);
            tmpImpressao.Edit();
        }
        // The label is the name of the 'TLIQ' event, fetched together with the amount by
        // abrirPessoas.
        tmpImpressao.FieldByName("nomeLiquido").setValue(DataSetOrigem.FieldByName("liquidoNome").Value());
        tmpImpressao.FieldByName("valorLiquido").setValue(DataSetOrigem.FieldByName("valor").Value());
        tmpImpressao.Post();
    }
}

// Adds a person whenever PESSOA_ID differs from the row before: 7, 7, 9 gives two records. This
// relies on each person's rows standing together, as putDataSetRecibo writes them, and on 0 not
// being a real id.
void TReciboPagamentoSimples::putDataSetPessoas()
{
    int64_t anterior = 0;
    for (tmpImpressao.First(); !tmpImpressao.Eof(); tmpImpressao.Next())
    {
        const int64_t id = tmpImpressao.FieldByName("PESSOA_ID").AsInteger();
        if (id == anterior)
            continue;
        anterior = id;
        tmpPessoas.Append();
        // Driven by the columns of tmpPessoas; one that has no namesake in the print set is left
        // unset.
        for (int i = 0; i < tmpPessoas.FieldCount(); ++i)
            if (TField* f = tmpImpressao.FindField(tmpPessoas.Fields(i).FieldName()))
                tmpPessoas.Fields(i).setValue(f->Value());
        tmpPessoas.Post();
    }
    tmpPessoas.First();
}

// Entry point that fills both sets. An unsupported kind returns before anything is touched, so the
// sets keep what they held.
void TReciboPagamentoSimples::gerarDados(const std::string& tipoPessoa, const std::vector<int>& idsPessoas,
                                         int idProcesso)
{
    const std::string visao = visaoTipoPessoa(tipoPessoa);
    if (visao.empty())
        return;
    // Stays open through the next two steps: the first reads its column definitions, the second
    // its rows.
    const auto pessoas = abrirPessoas(visao, idsPessoas, idProcesso);
    criarDataSets(*pessoas);
    putDataSetRecibo(*pessoas);
    putDataSetPessoas();
    // Grouping the people left the print set at its end, so it is moved back to the first row for
    // the reader.
    tmpImpressao.First();
}

// Creates the report parameters for a month. The month and year have to form a valid date, because
// the period text is built from the first day.
void TReciboPagamentoSimples::setParametrosReciboPagamento(TParams& param, int mes, int ano,
                                                           const std::string& tipoPessoa)
{
    const TDateTime inicio = EncodeDate(ano, mes, 1);
    param.CreateParam("ppMascaraDepartamento", TFieldType::ftString, TParamDirection::pdInput)
        .setValue(Variant(MASK_DEPARTAMENTO()));
    param.CreateParam("ppImprimeGrupoHierarquia", TFieldType::ftBoolean, TParamDirection::pdInput)
        .setValue(Variant(true));
    param.CreateParam("ppMascaraHierarquia", TFieldType::ftString, TParamDirection::pdInput)
        .setValue(Variant(std::string("00\\.999\\.999;0; ")));
    // The period always covers the whole calendar month: for February 2024 it runs from the 1st to
    // the 29th.
    param.CreateParam("descPeriodo", TFieldType::ftString, TParamDirection::pdInput)
        .setValue(Variant(DateToStr(inicio) + " à " + DateToStr(UltimoDiaDoMes(inicio))));
    param.CreateParam("imprimirDuasVias", TFieldType::ftBoolean, TParamDirection::pdInput).setValue(Variant(false));
    // Bank details are shown for every kind except "D", the kind read from the diretores view.
    param.CreateParam("mostrarInformacoesBancarias", TFieldType::ftBoolean, TParamDirection::pdInput)
        .setValue(Variant(tipoPessoa != "D"));
    param.CreateParam("competeciaFolha", TFieldType::ftString, TParamDirection::pdInput)
        .setValue(Variant(nomeMes(mes) + "/" + std::to_string(ano)));
}
