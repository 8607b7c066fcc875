/*
 * Turns a template, data sets and parameters into a PDF, delivered to a string or to a new file.
 * The builder's overloads gather their fourteen links into one list and call the free
 * ImprimeRelatorio, which fills a TRM and runs FPrintRelatorio; that loads the template, converts
 * the parameters, lays the report out and delivers it. Parsed templates are shared between prints
 * through one cache guarded by a mutex, while the other state belongs to the TRM of a single
 * print. Links, data sets and stream must be set before FPrintRelatorio, which reads them.
 */
#include "ReportBuilder.h"

#include "CustomQuery.h"
#include "MotorRelatorio.h"
#include "PdfRelatorio.h"
#include "QueryBuilder.h"
#include "uContextoPortal.h"
#include "uRBFuncoes.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <unordered_map>

namespace
{
// Parsed templates by their stored text, so a template is read once however many prints use it. A changed row is a
// new text and so a new entry; the cache is emptied when it grows past a bound, as installations hold few templates.
class TCacheModelos
{
public:
    // Looks up and inserts under the lock but parses outside it, so a slow parse does not hold up
    // other prints. Two threads may therefore parse the same new text at once; emplace keeps the
    // entry stored first, and the later caller still uses the model it parsed itself.
    std::shared_ptr<const TModeloRelatorio> obter(const std::string& texto)
    {
        {
            std::lock_guard trava(fTrava);
            if (const auto it = fModelos.find(texto); it != fModelos.end())
                return it->second;
        }
        auto modelo = carregarModeloRelatorio(texto, funcoesRelatorioPortal());
        std::lock_guard trava(fTrava);
        // With 64 entries stored, the next insertion empties the map first. Prints still using a
        // dropped model keep it alive through their shared_ptr.
        if (fModelos.size() >= kMaximo)
            fModelos.clear();
        fModelos.emplace(texto, modelo);
        return modelo;
    }

private:
    static constexpr size_t kMaximo = 64;
    std::mutex fTrava;
    std::unordered_map<std::string, std::shared_ptr<const TModeloRelatorio>> fModelos;
};

TCacheModelos& cacheModelos()
{
    // Built on first use, which C++ makes thread-safe for a local static, and shared by prints and
    // carregarModeloPortal.
    static TCacheModelos cache;
    return cache;
}

Variant valorConvertido(const Variant& v, TppDataType tipo)
{
    // Null and empty values skip the conversion, so a blank date or number stays blank.
    if (v.isNullOrEmpty())
        return v;
    switch (tipo)
    {
    case TppDataType::dtString:
    case TppDataType::dtMemo:
        return Variant(textoValorRelatorio(v));
    case TppDataType::dtInteger:
    case TppDataType::dtLargeInt:
        return Variant(v.asInteger());
    case TppDataType::dtBoolean:
        return Variant(v.asBool());
    case TppDataType::dtCurrency:
        return Variant(v.asCurrency());
    case TppDataType::dtDate:
    case TppDataType::dtTime:
    case TppDataType::dtDateTime:
        return Variant(v.asDateTime());
    // Of the kinds TipoConvertido can yield, dtNotKnown and dtBLOB end here and keep the value as
    // given.
    default:
        return v;
    }
}

// The PDF is created here, exclusively and readable by its owner only, so a name taken twice fails instead of
// overwriting another print, and a link planted at the name is not followed.
void gravarArquivoExclusivo(const std::string& caminho, const std::string& conteudo)
{
    const std::filesystem::path p(caminho);
    // Folder errors are collected in ec and not raised; if the folder could not be made, the open
    // below fails and reports it.
    std::error_code ec;
    if (p.has_parent_path() && !std::filesystem::exists(p.parent_path(), ec))
    {
        std::filesystem::create_directories(p.parent_path(), ec);
        std::filesystem::permissions(p.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ERelatorio("Não foi possível gravar o arquivo do relatório.");
    size_t escrito = 0;
    // write may take fewer bytes than asked, so each round resumes at escrito: if 4096 of 10000
    // bytes went out, the next call starts at offset 4096 with 5904 left.
    while (escrito < conteudo.size())
    {
        const ssize_t n = ::write(fd, conteudo.data() + escrito, conteudo.size() - escrito);
        // A signal that interrupts write before any byte is taken is not a failure, so the same
        // part is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // An error or a call without progress ends the print. The partial file is removed, so no
        // truncated PDF stays behind and O_EXCL does not block a retry under the same name.
        if (n <= 0)
        {
            ::close(fd);
            ::unlink(caminho.c_str());
            throw ERelatorio("Não foi possível gravar o arquivo do relatório.");
        }
        escrito += static_cast<size_t>(n);
    }
    // close can report a delayed write error, so the file counts as written only once it succeeds.
    if (::close(fd) != 0)
    {
        ::unlink(caminho.c_str());
        throw ERelatorio("Não foi possível gravar o arquivo do relatório.");
    }
}

[[noreturn]] void indisponivel(const std::string& operacao)
{
    throw EKV9Exception(operacao + " não está disponível no portal.");
}
} // namespace

TppDataType TipoConvertido(TFieldType Tipo)
{
    switch (Tipo)
    {
    case TFieldType::ftUnknown:
        return TppDataType::dtNotKnown;
    case TFieldType::ftInteger:
        return TppDataType::dtInteger;
    case TFieldType::ftBoolean:
        return TppDataType::dtBoolean;
    case TFieldType::ftCurrency:
        return TppDataType::dtCurrency;
    case TFieldType::ftDate:
        return TppDataType::dtDate;
    case TFieldType::ftTime:
        return TppDataType::dtTime;
    case TFieldType::ftDateTime:
        return TppDataType::dtDateTime;
    case TFieldType::ftBlob:
        return TppDataType::dtBLOB;
    case TFieldType::ftMemo:
        return TppDataType::dtMemo;
    case TFieldType::ftLargeint:
        return TppDataType::dtLargeInt;
    // A float parameter, for example, ends here, and valorConvertido then turns its value into
    // report text.
    default:
        return TppDataType::dtString;
    }
}

TRM::TRM() = default;

// Writes every slot, so a second call leaves no pointer from the first: with 3 data sets, slots 0
// to 2 are filled and the rest become null. The pointers are not owned, so the data sets must
// outlive the print.
void TRM::FAssociaDataSets(const std::vector<TDataSet*>& aDataSets)
{
    for (size_t k = 0; k < fDataSources.size(); ++k)
        fDataSources[k] = k < aDataSets.size() ? aDataSets[k] : nullptr;
}

void TRM::FLigaDetalhe(int k, const std::string& fieldLink)
{
    // k counts from 1 and is stored at k - 1, so link 1 ties the second data set to the first. A k
    // outside the range is ignored.
    if (k >= 1 && k <= static_cast<int>(fVinculos.size()))
        fVinculos[static_cast<size_t>(k - 1)] = fieldLink;
}

// Fetches the template text from the chosen source, records the report's name and returns the
// parsed model. Null means that the row or file was not found, which FPrintRelatorio turns into an
// alert.
std::shared_ptr<const TModeloRelatorio> TRM::carregar(TLocalRelatorio local, int idRelatorio,
                                                      const std::string& nomeRelatorio)
{
    std::string texto;
    if (local == TLocalRelatorio::lDatabase)
    {
        TQueryBuilder builder("relatorios");
        builder.setFields("id, nome, relatorio");
        builder.addWhere("id = :P0");
        builder.setParameter(0, Variant(int64_t{idRelatorio}), TFieldType::ftInteger);
        const auto q = builder.CreateQuery(true);
        if (q->IsEmpty())
            return nullptr;
        fNomeRelatorio = q->FieldByName("nome").AsString();
        texto = q->FieldByName("relatorio").AsString();
    }
    else
    {
        // With the error_code form, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (nomeRelatorio.empty() || !std::filesystem::is_regular_file(nomeRelatorio, ec))
            return nullptr;
        fNomeRelatorio = nomeRelatorio;
        // Binary mode keeps the bytes exact. The text is the cache key, so equal content from a
        // file and from a row shares one model.
        std::ifstream f(nomeRelatorio, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        texto = s.str();
    }
    return cacheModelos().obter(texto);
}

bool TRM::FPrintRelatorio(TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                          const TParams* Parametros, bool /*MostraDialog*/, int /*numCopias*/,
                          const std::string& arquivoPdf, bool /*editar*/)
{
    // Cleared first, so a report that is not found does not leave the name of an earlier print.
    fNomeRelatorio.clear();
    fIdRelatorio = idRelatorio;
    const auto modelo = carregar(LocalRelatorio, idRelatorio, NomeRelatorio);
    if (!modelo)
    {
        contextoPortal().avisar({TAviso::avErro, "Erro", REL_NOT_FOUND});
        return false;
    }
    // Without a stream or a file name there is no target for the PDF, so the request is refused
    // before any layout work.
    if (!fOutputStream && arquivoPdf.empty())
        indisponivel("A visualização de relatórios em tela");

    // Each parameter takes the report's type of the type the caller gave it.
    TParams convertidos;
    // Conversion works on copies, so the caller's parameters stay unchanged; each copy keeps its
    // declared type and direction.
    if (Parametros)
        for (const auto& p : *Parametros)
            convertidos.CreateParam(p.Name(), p.DataType(), p.Direction())
                .setValue(valorConvertido(p.Value(), TipoConvertido(p.DataType())));

    TDadosRelatorio dados;
    dados.dataSets.assign(fDataSources.begin(), fDataSources.end());
    dados.vinculos = fVinculos;
    // Points at the local copies, which must stay in scope until montarRelatorio has returned.
    dados.parametros = Parametros ? &convertidos : nullptr;
    dados.dataImpressao = Now();
    // The whole PDF is built in memory before delivery, so a failure in layout or rendering
    // creates no file.
    const std::string pdf = gerarPdf(montarRelatorio(*modelo, dados, TMedidorPango()));
    if (fOutputStream)
        *fOutputStream = pdf;
    else
        gravarArquivoExclusivo(arquivoPdf, pdf);
    return true;
}

bool ImprimeRelatorio(std::string* outputStream, const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
                      TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio,
                      const std::vector<std::string>& fieldLinks, int numCopias, const std::string& arquivoPdf,
                      bool editar)
{
    TRM rm;
    // Index 0 becomes link 1. Empty entries are skipped, as a new TRM already starts with its
    // links empty.
    for (size_t k = 0; k < fieldLinks.size(); ++k)
        if (!fieldLinks[k].empty())
            rm.FLigaDetalhe(static_cast<int>(k) + 1, fieldLinks[k]);
    if (outputStream)
    {
        // Cleared before the print, so a false answer or an exception leaves the caller an empty
        // string and not an older PDF.
        outputStream->clear();
        rm.setOutputStream(outputStream);
    }
    rm.FAssociaDataSets(aDataSets);
    return rm.FPrintRelatorio(LocalRelatorio, idRelatorio, NomeRelatorio, Parametros, false, numCopias, arquivoPdf,
                              editar);
}

bool TBrevantoReportBuilder::ImprimeRelatorio(
    const std::vector<TDataSet*>& aDataSets, const TParams* Parametros, TLocalRelatorio LocalRelatorio, int idRelatorio,
    const std::string& NomeRelatorio, const std::string& FieldLink, const std::string& FieldLink2,
    const std::string& FieldLink3, const std::string& FieldLink4, const std::string& FieldLink5,
    const std::string& FieldLink6, const std::string& FieldLink7, const std::string& FieldLink8,
    const std::string& FieldLink9, int numCopias, const std::string& arquivoPdf, bool editar,
    const std::string& FieldLink10, const std::string& FieldLink11, const std::string& FieldLink12,
    const std::string& FieldLink13, const std::string& FieldLink14)
{
    // The null stream sends the PDF to arquivoPdf.
    return ImprimeRelatorio(nullptr, aDataSets, Parametros, LocalRelatorio, idRelatorio, NomeRelatorio, FieldLink,
                            FieldLink2, FieldLink3, FieldLink4, FieldLink5, FieldLink6, FieldLink7, FieldLink8,
                            FieldLink9, numCopias, arquivoPdf, editar, FieldLink10, FieldLink11, FieldLink12,
                            FieldLink13, FieldLink14);
}

bool TBrevantoReportBuilder::ImprimeRelatorio(
    std::string* outputStream, const std::vector<TDataSet*>& aDataSets, const TParams* Parametros,
    TLocalRelatorio LocalRelatorio, int idRelatorio, const std::string& NomeRelatorio, const std::string& FieldLink,
    const std::string& FieldLink2, const std::string& FieldLink3, const std::string& FieldLink4,
    const std::string& FieldLink5, const std::string& FieldLink6, const std::string& FieldLink7,
    const std::string& FieldLink8, const std::string& FieldLink9, int numCopias, const std::string& arquivoPdf,
    bool editar, const std::string& FieldLink10, const std::string& FieldLink11, const std::string& FieldLink12,
    const std::string& FieldLink13, const std::string& FieldLink14)
{
    // The leading :: picks the free function over the class's own overloads. Position decides
    // which data set a link serves: FieldLink3, at index 2, becomes link 3 and ties data set 4 to
    // the first.
    return ::ImprimeRelatorio(outputStream, aDataSets, Parametros, LocalRelatorio, idRelatorio, NomeRelatorio,
                              {FieldLink, FieldLink2, FieldLink3, FieldLink4, FieldLink5, FieldLink6, FieldLink7,
                               FieldLink8, FieldLink9, FieldLink10, FieldLink11, FieldLink12, FieldLink13, FieldLink14},
                              numCopias, arquivoPdf, editar);
}

void TBrevantoReportBuilder::ImprimeRelatorioSalvo(int /*idRelatorio*/)
{
    indisponivel("A impressão de relatórios salvos");
}

void TBrevantoReportBuilder::SalvaRelatorio(const std::vector<TDataSet*>& /*aDataSets*/, const TParams* /*Parametros*/,
                                            TLocalRelatorio /*Origem*/, const std::string& /*NomeRelatorio*/,
                                            TLocalRelatorio /*Destino*/, const std::string& /*NomeDestino*/,
                                            bool /*MostraDialog*/, const std::string& /*DataSetDestino*/)
{
    indisponivel("O arquivamento de relatórios");
}

void TBrevantoReportBuilder::imprimeRelatorioSemTela(int /*idRelatorio*/)
{
    indisponivel("A visualização de relatórios em tela");
}

std::shared_ptr<const TModeloRelatorio> carregarModeloPortal(const std::string& texto)
{
    // Uses the prints' cache, so a template checked here need not be parsed again while its entry
    // lasts.
    return cacheModelos().obter(texto);
}
