/*
 * Finds the portal's receipt template for a person kind and prints a payroll process with it to a
 * PDF for the viewer page. configurarRelatorioPadrao has to return true before imprimir is called,
 * because it leaves the template id, file name, message query and flags that the print paths read.
 * imprimir chooses the path by person kind. Each path loads its data, stops with an alert when
 * there is none, and hands the datasets to the report builder.
 */
#include "uImpressaoReciboPagamento.h"

#include "ADOQuery.h"
#include "Constantes.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "ReportBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "uConsultaReciboPagamento.h"
#include "uEmissaoRelatorioPortal.h"
#include "uProgramas.h"
#include "uReciboPagamentoSimples.h"
#include "wModelo.h"

#include <algorithm>

namespace
{

constexpr const char* kSemModelo = "Não foi definido nenhum modelo para impressão de recibo de pagamento nas "
                                   "configurações do portal. Favor entrar em contato com o departamento responsável.";
constexpr const char* kSemDados = "Não foram encontrados dados com estes parâmetros";

// The one place that separates payslip kinds from the rest: the template column, the message
// module and the print path all depend on it. An unknown kind answers false, just as A, D and E
// do.
bool isTipoContraCheque(const std::string& tipoPessoa)
{
    return tipoPessoa == "F" || tipoPessoa == "P" || tipoPessoa == "S" || tipoPessoa == "T";
}

// An in-memory copy of a mirror dataset in the order of its header rows, for the report to read apart from the
// mirror's own cursor.
std::unique_ptr<TDataSet> copiaOrdenada(TDataSet& origem)
{
    // The field definitions must be complete before CreateDataSet. Values are then copied by
    // position, which works because the copy's fields were added in the source's order.
    auto copia = std::make_unique<TDataSet>();
    for (int i = 0; i < origem.FieldCount(); ++i)
    {
        const TFieldDef& def = origem.Fields(i).definicao();
        copia->addFieldDef(def.nome, def.tipo, def.tamanho);
    }
    copia->CreateDataSet();
    // This loop moves the source's own cursor and leaves it at the end; the copy is put back on
    // its first row before it is returned.
    for (origem.First(); !origem.Eof(); origem.Next())
    {
        copia->Append();
        for (int i = 0; i < origem.FieldCount(); ++i)
            copia->Fields(i).setValue(origem.Fields(i).Value());
        copia->Post();
    }
    // Without an "id" field no index is set and the rows keep the order in which the source gave
    // them.
    if (copia->FindField("id"))
        copia->setIndexFieldNames("id");
    copia->First();
    return copia;
}

// The number of digits of the department code: the "9" positions of its mask.
int tamanhoDepartamento()
{
    // Separators do not count: a mask such as "99.999" gives 5.
    const std::string mascara = MASK_DEPARTAMENTO();
    return static_cast<int>(std::count(mascara.begin(), mascara.end(), '9'));
}

bool moduloPontoAtivo()
{
    TProgramas programas;
    programas.carregarModulosAtivos();
    return programas.temModuloAtivo("PTE");
}

} // namespace

bool processoLiberadoPortal(int idProcesso)
{
    // A process that is calculated but not released gives no row, and neither does an unknown id;
    // both answer false.
    TQueryBuilder b("fp_processos");
    b.setFields("id");
    b.addWhere("id = :P0 and calculado = '1' and liberadoPortal = '1'");
    b.setParameter(0, Variant(int64_t{idProcesso}), TFieldType::ftInteger);
    return !b.CreateQuery(true)->IsEmpty();
}

// The empty result for an unknown kind must be tested before use, because the caller puts the name
// directly into a join condition.
std::string colunaModeloRecibo(const std::string& tipoPessoa)
{
    if (tipoPessoa == "A")
        return "idModeloReciboAut";
    if (tipoPessoa == "D")
        return "idModeloReciboDir";
    if (tipoPessoa == "E")
        return "idModeloReciboEst";
    if (isTipoContraCheque(tipoPessoa))
        return "idModeloReciboPag";
    return {};
}

// Derives the columns from the kinds, so the mapping is kept in colunaModeloRecibo alone. With
// true, F, P, S and T all give idModeloReciboPag, which is added once; with false the result is
// the columns of A, D and E, in that order.
std::vector<std::string> colunasModeloRecibo(bool contraCheque)
{
    std::vector<std::string> colunas;
    for (const char* tipo : {"F", "P", "S", "T", "A", "D", "E"})
    {
        const std::string coluna = colunaModeloRecibo(tipo);
        if (isTipoContraCheque(tipo) == contraCheque &&
            std::find(colunas.begin(), colunas.end(), coluna) == colunas.end())
            colunas.push_back(coluna);
    }
    return colunas;
}

// The text returned is the key compared with custom_textos.modulo, so a change here must be
// matched by the stored rows.
std::string moduloMensagemRecibo(const std::string& tipoPessoa)
{
    if (tipoPessoa == "A")
        return "reciboautonomos";
    if (tipoPessoa == "D")
        return "reciboprolabore";
    if (tipoPessoa == "E")
        return "reciboestagiarios";
    if (isTipoContraCheque(tipoPessoa))
        return "contracheque";
    return {};
}

bool TImpressaoReciboPagamento::configurarRelatorioPadrao(const std::string& tipoPessoa, bool gestor)
{
    // Cleared first, so that a call that fails does not leave the template of an earlier kind
    // behind.
    fIdModelo = 0;
    fNomeArquivo.clear();
    const std::string coluna = colunaModeloRecibo(tipoPessoa);
    if (coluna.empty())
    {
        UserMessage(kSemModelo, "Atenção");
        return false;
    }
    // The column is one of the four names above, never text from outside.
    TQueryBuilder config("portal_configuracao", "pc");
    config.setFields(std::string("pc.id, pc.idModeloReciboPag, pc.idModeloReciboDir, pc.idModeloReciboAut, "
                                 " pc.idModeloReciboEst, rl.nomearquivo, pc.mostrarSaldoBH, ") +
                     (gestor ? "pc.gestorDuasCopiasFolha, " : "") + "pc.recpag_exibirMovimentacoes");
    // The left join keeps the configuration row even when no template row matches. Whether a
    // template is configured is decided below by the configuration's own column, not by the joined
    // file name.
    config.addLeftJoin("relatorios", "rl", "rl.id = pc." + coluna);
    const std::unique_ptr<TExADOQuery> q = config.CreateQuery(true);

    TQueryBuilder mensagem("custom_textos");
    mensagem.addWhere("modulo = :P0");
    mensagem.setParameter(0, Variant(moduloMensagemRecibo(tipoPessoa)), TFieldType::ftString);
    // Kept in a member because the print paths later pass its raw pointer to their receipt
    // objects.
    qryMensagem = mensagem.CreateQuery(true);

    if (q->IsEmpty() || q->FieldByName(coluna).IsNull())
    {
        UserMessage(kSemModelo, "Atenção");
        return false;
    }
    fIdModelo = static_cast<int>(q->FieldByName(coluna).AsInteger());
    fNomeArquivo = Trim(q->FieldByName("nomearquivo").AsString());
    fMostrarSaldoBH = q->FieldByName("mostrarSaldoBH").AsString() == "1";
    // The test of gestor must come first: the column is in the select list only for a manager, and
    // the short circuit avoids reading a field the query does not have.
    fDuasCopias = gestor && q->FieldByName("gestorDuasCopiasFolha").AsString() == "1";
    fExibirMovimentacoes = Trim(q->FieldByName("recpag_exibirMovimentacoes").AsString()) == "1";
    return true;
}

bool TImpressaoReciboPagamento::imprimir(const TPedidoReciboPagamento& pedido, const TIWAppForm& pagina)
{
    TEmissaoRelatorioPortal emissao("Recibo de pagamento", pagina);
    // Both paths write to the file named by emissao. The viewer is opened only after a path
    // returns true.
    const bool impresso = isTipoContraCheque(pedido.tipoPessoa) ? imprimirContraCheque(pedido, emissao.getArquivo())
                                                                : imprimirReciboSimples(pedido, emissao.getArquivo());
    if (impresso)
        emissao.show();
    return impresso;
}

bool TImpressaoReciboPagamento::imprimirContraCheque(const TPedidoReciboPagamento& pedido,
                                                     const std::string& arquivoPdf)
{
    // Declared before recibo, so that the lease is destroyed after the object that works on its
    // connection.
    TConexaoLease conexao = getConnection();
    TConsultaReciboPagamento recibo(*conexao);
    // A file name of none of the layouts prints as the horizontal one.
    const TModeloContraCheque modelo = modeloContraChequePorArquivo(fNomeArquivo);
    recibo.setModeloContraCheque(modelo);
    // Only the mirror layout looks up the time clock's competence. When no period is found the id
    // is left unset and the print goes on.
    if (modelo == mcEspelho)
    {
        const auto periodos = consultarPeriodoPonto({pedido.idProcesso}, *conexao);
        if (!periodos->IsEmpty())
            recibo.setIdCompetenciaPonto(static_cast<int>(periodos->FieldByName("idCompetencia").AsInteger()));
    }
    recibo.fPorColaborador = true;
    recibo.fBancoHoras = fMostrarSaldoBH;
    recibo.fModuloPontoAtivo = moduloPontoAtivo();
    // Comes from the request, not from fDuasCopias: the configured value counts only when the page
    // reads duasCopiasGestor and passes it on.
    recibo.fDuasCopias = pedido.duasCopias;
    // Any count other than one goes in as a list, an empty one included.
    if (pedido.idsPessoas.size() == 1)
        recibo.setIdPessoa(pedido.idsPessoas.front());
    else
        recibo.setColabSelecionados(pedido.idsPessoas);
    recibo.setProcIds({pedido.idProcesso});
    recibo.setProcesso(pedido.processo);
    recibo.setTamanhoDepartamento(tamanhoDepartamento());
    recibo.setMensagem(qryMensagem.get());
    recibo.setDescricaoCompetencia(nomeMes(pedido.mes) + "/" + std::to_string(pedido.ano));
    recibo.setExibirMovimentacoes(fExibirMovimentacoes);
    // The settings above have to be in place before this step, which produces the data tested and
    // printed below.
    if (modelo == mcRateado)
        recibo.processarDadosRateados();
    else
        recibo.processarDados();
    if (recibo.getQueryContraCheque().IsEmpty())
    {
        UserMessage(kSemDados, "Erro");
        return false;
    }

    // The two lists grow in step: links[i] belongs to dados[i + 1], as the first dataset needs no
    // link. Two datasets take one link; the three of the vertical layout take two.
    std::vector<TDataSet*> dados = {&recibo.getQueryContraCheque(), &recibo.getQueryVerbas()};
    std::vector<std::string> links = {"id"};
    // Owns the mirror copies until the print has ended. dados holds plain pointers to them, which
    // stay valid when this vector grows, since only the owning pointers move.
    std::vector<std::unique_ptr<TDataSet>> copias;
    switch (modelo)
    {
    case mcVertical:
        dados.push_back(&recibo.getQueryClienteVerso());
        links = {"id", "id"};
        break;
    case mcEspelho:
        // Without a mirror query the report gets just the payslip and its entries; a single
        // missing dataset is skipped together with its link.
        if (IConsultaEspelhoPonto* espelho = recibo.getConsultaEspelho())
            for (TDataSet* ds :
                 {espelho->getQueryEspelho(), espelho->getQueryHorarioProg(), espelho->getQueryResumoEspelho()})
                if (ds)
                {
                    copias.push_back(copiaOrdenada(*ds));
                    dados.push_back(copias.back().get());
                    links.emplace_back("id");
                }
        break;
    case mcComplementar:
        dados.push_back(recibo.getQueryResumoComplementar());
        links = {"id", "idPessoa"};
        break;
    default:
        break;
    }
    // The builder takes four separate link arguments, so unused ones become empty texts. The
    // mirror layout with its three copies uses exactly 1 + 3 = 4.
    links.resize(4);
    TBrevantoReportBuilder builder;
    return builder.ImprimeRelatorio(dados, &recibo.getParametros(), TLocalRelatorio::lDatabase, fIdModelo, "", links[0],
                                    links[1], links[2], links[3], "", "", "", "", "", 1, arquivoPdf, false);
}

bool TImpressaoReciboPagamento::imprimirReciboSimples(const TPedidoReciboPagamento& pedido,
                                                      const std::string& arquivoPdf)
{
    TConexaoLease conexao = getConnection();
    TReciboPagamentoSimples recibo(*conexao, pedido.gestor ? TReciboPagamentoSimples::TVariante::vGestor
                                                           : TReciboPagamentoSimples::TVariante::vColaborador);
    // History and message are set before gerarDados fills the datasets.
    if (pedido.dadosHistoricos)
        recibo.setHistorico(pedido.mes, pedido.ano, pedido.processo);
    recibo.setMensagem(qryMensagem.get());
    recibo.gerarDados(pedido.tipoPessoa, pedido.idsPessoas, pedido.idProcesso);
    if (recibo.getImpressao().IsEmpty())
    {
        UserMessage(kSemDados, "Erro");
        return false;
    }
    // The parameters come from the request's month, year and kind, and this local must live until
    // the report is printed.
    TParams parametros;
    TReciboPagamentoSimples::setParametrosReciboPagamento(parametros, pedido.mes, pedido.ano, pedido.tipoPessoa);
    TBrevantoReportBuilder builder;
    return builder.ImprimeRelatorio({&recibo.getPessoas(), &recibo.getImpressao()}, &parametros,
                                    TLocalRelatorio::lDatabase, fIdModelo, "", LINK_RECIBO_SIMPLES, "", "", "", "", "",
                                    "", "", "", 1, arquivoPdf, false);
}
