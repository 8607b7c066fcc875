#pragma once
// The printing interface that pages program against.
#include "DataSet.h"
#include "DbTypes.h"

#include <string>
#include <vector>

// Where a template comes from: a file named by path, or a row of table `relatorios` chosen by id.
enum class TLocalRelatorio
{
    lArquivo,
    lDatabase
};

class TBrevantoReportBuilderAbstract
{
public:
    virtual ~TBrevantoReportBuilderAbstract() = default;

    // Prints the template to the PDF file `arquivoPdf`. The k-th data set feeds pipeline "DBPipeline"k (at most
    // fifteen); FieldLink k makes data set k+1 a detail of the first. Answers false, after telling the user, when the
    // template does not exist; raises for a template or data that cannot print.
    virtual bool ImprimeRelatorio(const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
                                  TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                                  const std::string& FieldLink, const std::string& FieldLink2,
                                  const std::string& FieldLink3, const std::string& FieldLink4,
                                  const std::string& FieldLink5, const std::string& FieldLink6,
                                  const std::string& FieldLink7, const std::string& FieldLink8,
                                  const std::string& FieldLink9, int numCopias, const std::string& arquivoPdf,
                                  bool editar, const std::string& FieldLink10 = "", const std::string& FieldLink11 = "",
                                  const std::string& FieldLink12 = "", const std::string& FieldLink13 = "",
                                  const std::string& FieldLink14 = "") = 0;
    // The same into memory: with a stream the PDF goes into it (cleared first) and no file is written; without one
    // it behaves as the first.
    virtual bool ImprimeRelatorio(std::string* outputStream, const std::vector<TDataSet*>& aDataSets,
                                  const TParams* Parametros, TLocalRelatorio LocalRelatorio, int idRelatorio,
                                  const std::string& NomeRelatorio, const std::string& FieldLink,
                                  const std::string& FieldLink2, const std::string& FieldLink3,
                                  const std::string& FieldLink4, const std::string& FieldLink5,
                                  const std::string& FieldLink6, const std::string& FieldLink7,
                                  const std::string& FieldLink8, const std::string& FieldLink9, int numCopias,
                                  const std::string& arquivoPdf, bool editar, const std::string& FieldLink10 = "",
                                  const std::string& FieldLink11 = "", const std::string& FieldLink12 = "",
                                  const std::string& FieldLink13 = "", const std::string& FieldLink14 = "") = 0;
    // Saved reports and the screen device belong to the desktop report tools.
    virtual void ImprimeRelatorioSalvo(int idRelatorio) = 0;
    virtual void SalvaRelatorio(const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
                                TLocalRelatorio Origem, const std::string& NomeRelatorio, TLocalRelatorio Destino,
                                const std::string& NomeDestino, bool MostraDialog,
                                const std::string& DataSetDestino) = 0;
    virtual void imprimeRelatorioSemTela(int idRelatorio) = 0;
};
