#include "uDirfAdapter.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "FuncoesFolha.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "uHierarquia.h"

TDirfAdapterAbstract::~TDirfAdapterAbstract() = default;

TDirfAdapterPortal::TDirfAdapterPortal() = default;
TDirfAdapterPortal::~TDirfAdapterPortal() = default;

TDataSet& TDirfAdapterPortal::getTabelaDirf()
{
    if (tabelaDirf)
        return *tabelaDirf;
    tabelaDirf = std::make_unique<TDataSet>();
    CriarCamposParametrosDirf(*tabelaDirf);
    tabelaDirf->CreateDataSet();
    // The row stays in insert state: the statement page writes the establishment and the responsible name into it.
    tabelaDirf->Append();
    if (centralizada)
    {
        tabelaDirf->FieldByName("matrizFilial").setAsString("1");
        tabelaDirf->FieldByName("codHierarquia").setAsString(Copy(codHierarquia, 1, 2));
    }
    else
    {
        tabelaDirf->FieldByName("codHierarquia").setAsString(codHierarquia);
        tabelaDirf->FieldByName("matrizFilial").setAsString("0");
    }
    tabelaDirf->FieldByName("mostrarSemRendimento").setAsString("1");
    tabelaDirf->FieldByName("indicadorPlanoSaudePJ").setAsString("1");
    return *tabelaDirf;
}

std::string TDirfAdapterPortal::getFiltroExtra()
{
    const std::string apenasPessoa = " and p.id =" + IntToStr(idpessoa);
    bool cpfValido = false;
    try
    {
        cpfValido = validarCPF(cpfColab);
    }
    catch (const std::exception&)
    {
        // a CPF with letters is simply not a CPF: the single-person filter covers it
    }
    if (!fChecarRendimento || !cpfValido)
        return apenasPessoa;

    TQueryBuilder builder("pessoas", "", true);
    builder.setFields("id");
    builder.addWhere("cpf = :cpf");
    if (fConexao)
        builder.setConexaoInterna(fConexao);
    auto q = builder.CreateQuery(false);
    q->ParamByName("cpf").setValue(Variant(cpfColab));
    q->Open();
    std::string ids;
    for (q->First(); !q->Eof(); q->Next())
        ids += (ids.empty() ? "" : ",") + IntToStr(q->FieldByName("id").AsInteger());
    return ids.empty() ? apenasPessoa : " and p.id in (" + ids + ")";
}

THierarquia& TDirfAdapterAbstract::getHierarquia(TADOConnection& conexao)
{
    if (!hierarquia)
        hierarquia = std::make_unique<THierarquia>(conexao, getTabelaDirf().FieldByName("codHierarquia").AsString());
    return *hierarquia;
}
