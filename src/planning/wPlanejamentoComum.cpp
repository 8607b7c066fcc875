/*
 * Fills a manager's department filter from one grouped query over his teams. Combo items and codes
 * are added in pairs, so an item's index also finds its code.
 */
#include "wPlanejamentoComum.h"

#include "CustomQuery.h"
#include "IWComboboxRH.h"
#include "IWLinkRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "wModelo.h"

void putDepartamentosGestor(TIWComboboxRH& cmbDepartamento, std::vector<std::string>& codigosDepartamento,
                            int32_t idGestor)
{
    TQueryBuilder b("equipes_v", "e", true);
    b.setFields("d.codigo, d.nome");
    b.addLeftJoin("departamentos", "d", "d.codigo = e.codDepartamento");
    // The left join gives a team without a matching department a null code; this condition drops
    // it.
    b.addWhere("e.idGestor = :P0 and d.codigo is not null");
    b.setParameter(0, Variant(int64_t{idGestor}), TFieldType::ftInteger);
    b.setGroupBy("d.codigo, d.nome");
    b.setOrderBy("d.codigo");
    const auto q = b.CreateQuery(true);
    cmbDepartamento.Clear();
    codigosDepartamento.clear();
    if (q->RecordCount() > 1)
    {
        cmbDepartamento.AddItem("Todos (" + std::to_string(q->RecordCount()) + ")");
        codigosDepartamento.push_back("0");
    }
    for (q->First(); !q->Eof(); q->Next())
    {
        cmbDepartamento.AddItem(Trim(q->FieldByName("codigo").AsString()) + " - " + q->FieldByName("nome").AsString());
        codigosDepartamento.push_back(Trim(q->FieldByName("codigo").AsString()));
    }
    // With no departments, this entry keeps index 0 valid in both lists.
    if (codigosDepartamento.empty())
    {
        cmbDepartamento.AddItem("Todos (0)");
        codigosDepartamento.push_back("0");
    }
    cmbDepartamento.ItemIndex = 0;
}
