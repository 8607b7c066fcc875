#include "uApiCommonsDataSet.h"

void TDataSetCommons::CloneDataSet(TDataSet& ASource, TDataSet& ATarget, const TOnAddFieldEvent& OnAddField,
                                   const TOnBeforeInsertDataEvent& OnBeforeInsert,
                                   const TOnActionDataSetEvent& OnActionDataSet, bool semDados)
{
    if (!ASource.Active())
        return;
    ATarget.Close();
    ATarget.FieldDefs().clear();
    for (int i = 0; i < ASource.FieldCount(); ++i)
    {
        const TField& f = ASource.Fields(i);
        ATarget.addFieldDef(f.FieldName(), f.DataType(), f.Size(), f.Required());
    }
    if (OnAddField)
        OnAddField(ATarget);
    ATarget.CreateDataSet();
    if (!semDados)
    {
        const int posicao = ASource.RecNo();
        const int colunas = std::min(ASource.FieldCount(), ATarget.FieldCount());
        for (ASource.First(); !ASource.Eof(); ASource.Next())
        {
            if (OnBeforeInsert && !OnBeforeInsert(ASource, ATarget))
                continue;
            ATarget.Append();
            for (int i = 0; i < colunas; ++i)
                ATarget.Fields(i).setValue(ASource.Fields(i).Value());
            if (OnActionDataSet)
                OnActionDataSet(ASource, ATarget);
            if (ATarget.State() == TDataSetState::dsInsert)
                ATarget.Post();
        }
        ASource.setRecNo(posicao);
    }
    ATarget.First();
}
