#pragma once
// The report driver: one print request of a page becomes a PDF. TRM holds the state of one print (the data sets
// bound to the fifteen pipelines, the links, the output stream); the template comes from `relatorios` by id or from
// a file, is parsed once per stored text and shared read-only by the prints that use it.
#include "ModeloRelatorio.h"
#include "reportModule.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* REL_NOT_FOUND = "Relatório não localizado";

// The report's own type of a parameter, from the type the caller gave it. Types the report has no kind for (floats,
// small integers, BCD, texts) arrive as strings.
enum class TppDataType
{
    dtNotKnown,
    dtString,
    dtInteger,
    dtBoolean,
    dtCurrency,
    dtDate,
    dtTime,
    dtDateTime,
    dtBLOB,
    dtMemo,
    dtGraphic,
    dtLargeInt,
    dtVariant,
    dtGUID
};
TppDataType TipoConvertido(TFieldType Tipo);

class TRM
{
public:
    TRM();

    // The k-th data set feeds pipeline k; data sets beyond the fifteenth are ignored.
    void FAssociaDataSets(const std::vector<TDataSet*>& aDataSets);
    // The link fields of pipeline k+1 (k = 1..14) to pipeline 1; empty: not linked.
    void FLigaDetalhe(int k, const std::string& fieldLink);
    void setOutputStream(std::string* stream) { fOutputStream = stream; }

    // Loads and prints one template. False, after the "Relatório não localizado" alert, when it does not exist.
    bool FPrintRelatorio(TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                         const TParams* Parametros, bool MostraDialog, int numCopias, const std::string& arquivoPdf,
                         bool editar);

    int getIdRelatorio() const { return fIdRelatorio; }
    const std::string& getNomeRelatorio() const { return fNomeRelatorio; }

private:
    std::shared_ptr<const TModeloRelatorio> carregar(TLocalRelatorio local, int idRelatorio,
                                                     const std::string& nomeRelatorio);

    int fIdRelatorio = 0;
    std::string fNomeRelatorio;
    std::array<TDataSet*, kPipelinesRelatorio> fDataSources{};
    std::vector<std::string> fVinculos = std::vector<std::string>(kPipelinesRelatorio - 1);
    std::string* fOutputStream = nullptr;
};

// The driver as a routine: links, data sets and parameters into a TRM, then the print. The caller's data sets are
// never freed nor changed.
bool ImprimeRelatorio(std::string* outputStream, const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
                      TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                      const std::vector<std::string>& fieldLinks, int numCopias, const std::string& arquivoPdf,
                      bool editar);

class TBrevantoReportBuilder : public TBrevantoReportBuilderAbstract
{
public:
    bool ImprimeRelatorio(const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
                          TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                          const std::string& FieldLink, const std::string& FieldLink2, const std::string& FieldLink3,
                          const std::string& FieldLink4, const std::string& FieldLink5, const std::string& FieldLink6,
                          const std::string& FieldLink7, const std::string& FieldLink8, const std::string& FieldLink9,
                          int numCopias, const std::string& arquivoPdf, bool editar,
                          const std::string& FieldLink10 = "", const std::string& FieldLink11 = "",
                          const std::string& FieldLink12 = "", const std::string& FieldLink13 = "",
                          const std::string& FieldLink14 = "") override;
    bool ImprimeRelatorio(std::string* outputStream, const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
                          TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                          const std::string& FieldLink, const std::string& FieldLink2, const std::string& FieldLink3,
                          const std::string& FieldLink4, const std::string& FieldLink5, const std::string& FieldLink6,
                          const std::string& FieldLink7, const std::string& FieldLink8, const std::string& FieldLink9,
                          int numCopias, const std::string& arquivoPdf, bool editar,
                          const std::string& FieldLink10 = "", const std::string& FieldLink11 = "",
                          const std::string& FieldLink12 = "", const std::string& FieldLink13 = "",
                          const std::string& FieldLink14 = "") override;
    void ImprimeRelatorioSalvo(int idRelatorio) override;
    void SalvaRelatorio(const std::vector<TDataSet*>& aDataSets, const TParams* Parametros, TLocalRelatorio Origem,
                        const std::string& NomeRelatorio, TLocalRelatorio Destino, const std::string& NomeDestino,
                        bool MostraDialog, const std::string& DataSetDestino) override;
    void imprimeRelatorioSemTela(int idRelatorio) override;
};

// A template checked the way a print will load it (same registry of functions), for storing it.
std::shared_ptr<const TModeloRelatorio> carregarModeloPortal(const std::string& texto);
