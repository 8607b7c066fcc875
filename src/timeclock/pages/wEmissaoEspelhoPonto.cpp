/*
 * Prints the time-clock mirror as a report and opens it in the portal's viewer. The constructor
 * reads the configured template once, and the setters then store the period, payroll competence
 * and return page, which imprimirEspelho reads, so they must be called before it. The print
 * borrows a pooled connection, runs the query of the template's layout and gives four datasets to
 * the report builder. The competence list and the team list are kept in the object, the first for
 * its whole life and the second until it is read again.
 */
#include "wEmissaoEspelhoPonto.h"

#include "Constantes.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "QueryBuilder.h"
#include "ReportBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConsultaEspelhoPonto.h"
#include "uEmissaoRelatorioPortal.h"
#include "uPoolConexao.h"
#include "uSqlRels.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"

#include <algorithm>

TEmissaoEspelho::TEmissaoEspelho(TIWAppForm& owner) : formOwner(owner)
{
    // The left join keeps the configuration row even when no report matches its model; the file
    // name is then blank and the print takes the standard layout.
    TQueryBuilder builder("portal_configuracao", "pc");
    builder.setFields("pc.id, pc.idModeloEspelhoPonto, rl.nomearquivo");
    builder.addLeftJoin("relatorios", "rl", "rl.id = pc.idModeloEspelhoPonto");
    const auto q = builder.CreateQuery(true);
    if (!q->IsEmpty())
    {
        // Whether a template is set comes from the null test and not from the id's value, so
        // modeloRelInformado doesn't depend on what a null reads as.
        fTemModelo = !q->FieldByName("idModeloEspelhoPonto").IsNull();
        fIdModelo = static_cast<int>(q->FieldByName("idModeloEspelhoPonto").AsInteger());
        fNomeArquivo = Trim(q->FieldByName("nomearquivo").AsString());
    }
}

TEmissaoEspelho::~TEmissaoEspelho() = default;

TDataSet& TEmissaoEspelho::getCompetencias(bool apenasFechadas)
{
    // The first call's apenasFechadas decides the rows; later calls get the same dataset back,
    // whatever they pass.
    if (qrCompetencias)
        return *qrCompetencias;
    TQueryBuilder builder("competencias", "c");
    // The smallest flag wins: periods flagged '1', '0' and '1' give '0', so one open period marks
    // the competence as open. The null cast only makes a column for the text handler below to
    // fill.
    builder.setFields("c.id, c.mes, c.ano, min(p.fechado) as fechado, cast(null as varchar(40)) descCompetencias");
    builder.addLeftJoin("pt_periodos", "p", "p.idcompetencia = c.id");
    // These conditions on p also drop competences without periods, which the left join alone would
    // keep.
    builder.addWhere(std::string("p.idcompetencia = c.id") + (apenasFechadas ? " and p.fechado = '1'" : "") +
                     " and p.liberadoPortal = '1'");
    builder.setGroupBy("c.id, c.mes, c.ano");
    builder.setOrderBy("c.ano desc,c.mes desc");
    qrCompetencias = builder.CreateQuery(true);
    // The text is composed at each reading from the current row, so nothing is stored in the
    // column. The handler captures nothing and reaches its dataset through the field.
    qrCompetencias->FieldByName("descCompetencias").OnGetText = [](TField& f, std::string& texto, bool) {
        TDataSet& ds = f.DataSet();
        texto.clear();
        if (ds.IsEmpty())
            return;
        texto = nomeMes(static_cast<int>(ds.FieldByName("mes").AsInteger())) + "/" + ds.FieldByName("ano").AsString();
        if (Trim(ds.FieldByName("fechado").AsString()) == "0")
            texto += " *";
    };
    return *qrCompetencias;
}

const std::vector<std::unique_ptr<TGroupItem>>& TEmissaoEspelho::getListaEquipe()
{
    // The items are destroyed and read again, so pointers taken from an earlier call are no longer
    // valid after this one.
    listaEquipe.clear();
    putPessoasEquipe(listaEquipe, true, "", {}, 0, false);
    // A flag, not the list's size, records the reading, so a team without members isn't queried
    // again by idsEquipe.
    fListaLida = true;
    return listaEquipe;
}

std::string TEmissaoEspelho::idsEquipe()
{
    if (!fListaLida)
        getListaEquipe();
    std::string ids;
    for (const auto& item : listaEquipe)
    {
        // The "all" entry and code 0 stand for no single person. Codes "0", "12" and "45" give
        // "12, 45".
        if (!item || item->isItemTodos() || item->getCodigo() == "0")
            continue;
        // Only ids: the list is the manager's members as the server read them.
        if (StrToIntDef(item->getCodigo(), 0) <= 0)
            continue;
        ids += (ids.empty() ? "" : ", ") + item->getCodigo();
    }
    return ids;
}

bool TEmissaoEspelho::modeloRelInformado() const
{
    return fTemModelo;
}

void TEmissaoEspelho::imprimirEspelho(int idCompetencia, int idPessoa, bool imprimirEspelhoEquipe)
{
    fIdColabSel = idPessoa;
    if (!modeloRelInformado())
    {
        UserMessage("Não foi definido nenhum modelo para impressão do espelho de ponto nas configurações do portal. "
                    "Favor entrar em contato com o departamento responsável.",
                    "Atenção");
        return;
    }
    TEmissaoRelatorioPortal emissao("Espelho ponto", formRetorno ? *formRetorno : formOwner);
    bool impresso = false;
    const std::string ids = imprimirEspelhoEquipe ? idsEquipe() : std::string();
    // A team without members skips the query altogether and ends at the "not found" message below.
    if (!imprimirEspelhoEquipe || !ids.empty())
    {
        // The lease is declared before the query object that uses it, so it is released after that
        // object is destroyed.
        auto lease = wPoolConexao().obter(false);
        TConsultaEspelhoPonto consulta(*lease);
        consulta.setIdPessoa(fIdColabSel);
        if (imprimirEspelhoEquipe)
            consulta.setIdsColabGestor(ids);
        const std::string mascara = MASK_DEPARTAMENTO();
        // The department code's length is the number of digit places in the mask: "99.99.999"
        // gives 7.
        consulta.setTamanhoDepartamento(static_cast<int>(std::count(mascara.begin(), mascara.end(), '9')));
        // A start date of zero means that no period was set, and the query then runs without one.
        if (fDataInicio.value() > 0)
            consulta.setPeriodo(fDataInicio, fDataFim);
        if (fIdCompFolha > 0)
            consulta.setIdCompetenciaFolha(fIdCompFolha);
        consulta.setIdCompetencia(idCompetencia);
        consulta.setEmissaoCompletaWeb(true);

        TDataSet extrato;
        extratoSinteticoBH(*lease, extrato, fIdColabSel, fDataInicio, fDataFim, idCompetencia, 0, "", false, false);

        TDataSet* dias = nullptr;
        // The comparison ignores case. Each layout has its own query and its own getter, and the
        // two must be taken as a pair.
        if (SameText(fNomeArquivo, "RptEspelhoPonto1510"))
        {
            consulta.consultarEspelho1510();
            dias = consulta.getQueryEspelho1015();
        }
        else
        {
            consulta.consultarEspelhoKV9();
            dias = consulta.getQueryEspelho();
        }
        if (dias && !dias->IsEmpty())
        {
            TBrevantoReportBuilder builder;
            // The order of the datasets matters: it is that of the four pipelines in
            // vinculoEspelho, and the three "idpessoa" keys belong to the sets after the days.
            impresso = builder.ImprimeRelatorio(
                {dias, consulta.getQueryHorarioProg(), consulta.getQueryFaixaEventos(), &extrato},
                &consulta.parametros(), TLocalRelatorio::lDatabase, fIdModelo, "", "idpessoa", "idpessoa", "idpessoa",
                "", "", "", "", "", "", 1, emissao.getArquivo(), false);
        }
    }
    // Reached with nothing printed when the team is empty, when the query finds no days or when
    // the builder answers false; the viewer isn't opened then.
    if (!impresso)
    {
        UserMessage("Não foi encontrado espelho de ponto com estes parâmetros", "Atenção");
        return;
    }
    emissao.show();
}
