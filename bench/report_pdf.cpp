// A one-page payslip through the report engine (layout and PDF), against drawing the same page straight with cairo
// and pango. The engine should stay within twice the direct time and above 200 PDFs a second on one core. With 20
// pages (the laid-out page drawn 20 times on both sides) the PDF's bytes are counted too: the engine's file should be
// about as large as the direct one. The two sides run interleaved and each page count's ratio is printed.
#include "DataSet.h"
#include "ExecutarBench.h"
#include "PdfRelatorio.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cstdio>
#include <map>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace
{
// Produces the same payslip PDF in two ways and compares their time and size: through the report
// engine and through plain cairo and pango calls. Both start from this template and the data of
// TDadosContracheque; the engine lays the page out in each iteration, while the direct side does
// it once before its loop and only draws. RelatorPaginas then picks the medians from the finished
// runs, and main pairs the two sides by page count. The benchmark names and the counter name
// bytes_pdf tie these parts together, so a rename has to be made in all of them.
const char* const kContracheque = R"j({"format":"quorinax-report","version":1,
 "parameters":[{"name":"ppCompetencia","type":"string"}],
 "pipelines":[{"name":"DBPipeline1","fields":["matricula","nome","cargo","cpf"]},
              {"name":"DBPipeline2","fields":["matricula","codigo","descricao","referencia","provento","desconto"]}],
 "bands":[
  {"kind":"pageHeader","height_mm":22,"elements":[
   {"type":"box","x_mm":0,"y_mm":0,"width_mm":197.3,"height_mm":20},
   {"type":"text","x_mm":2,"y_mm":2,"width_mm":120,"height_mm":6,"text":"Recibo de pagamento de salário","size":12,"bold":true},
   {"type":"text","x_mm":2,"y_mm":9,"width_mm":120,"height_mm":5,"text":"Empresa Demonstração Ltda - CNPJ 12.345.678/0001-99"},
   {"type":"expression","x_mm":140,"y_mm":2,"width_mm":55,"height_mm":5,"expression":"'Competência ' + param:ppCompetencia","align":"right"}]},
  {"kind":"detail","height_mm":12,"elements":[
   {"type":"field","x_mm":2,"y_mm":0,"width_mm":20,"height_mm":5,"field":"matricula"},
   {"type":"field","x_mm":25,"y_mm":0,"width_mm":100,"height_mm":5,"field":"nome","bold":true},
   {"type":"field","x_mm":130,"y_mm":0,"width_mm":60,"height_mm":5,"field":"cpf","mask":"000\\.000\\.000\\-00;0;_"},
   {"type":"field","x_mm":25,"y_mm":5,"width_mm":100,"height_mm":5,"field":"cargo"}],
   "subreports":[{"pipeline":"DBPipeline2","bands":[
    {"kind":"detail","height_mm":4.5,"elements":[
     {"type":"field","x_mm":2,"y_mm":0,"width_mm":12,"height_mm":4,"field":"codigo"},
     {"type":"field","x_mm":16,"y_mm":0,"width_mm":90,"height_mm":4,"field":"descricao"},
     {"type":"field","x_mm":108,"y_mm":0,"width_mm":20,"height_mm":4,"field":"referencia","mask":"##0.00","align":"right"},
     {"type":"field","x_mm":130,"y_mm":0,"width_mm":30,"height_mm":4,"field":"provento","mask":"###,###,##0.00","align":"right"},
     {"type":"field","x_mm":165,"y_mm":0,"width_mm":30,"height_mm":4,"field":"desconto","mask":"###,###,##0.00","align":"right"}]},
    {"kind":"summary","height_mm":8,"elements":[
     {"type":"line","x_mm":0,"y_mm":1,"width_mm":197.3,"height_mm":0},
     {"type":"sum","x_mm":130,"y_mm":2,"width_mm":30,"height_mm":5,"expression":"provento","mask":"###,###,##0.00","align":"right","bold":true},
     {"type":"sum","x_mm":165,"y_mm":2,"width_mm":30,"height_mm":5,"expression":"desconto","mask":"###,###,##0.00","align":"right","bold":true}]}]}]},
  {"kind":"pageFooter","height_mm":6,"elements":[
   {"type":"pageNumber","x_mm":150,"y_mm":1,"width_mm":47.3,"height_mm":5,"text":"Página {n} de {m}","align":"right","size":7}]}]})j";

// Owns the datasets and parameters that dados() points to, so an instance must outlive each report
// built from it.
struct TDadosContracheque
{
    TDataSet pessoa, eventos;
    TParams params;
    TDadosContracheque()
    {
        for (const char* c : {"matricula", "nome", "cargo", "cpf"})
            pessoa.addFieldDef(c, TFieldType::ftString, 100);
        pessoa.CreateDataSet();
        pessoa.Append();
        pessoa.FieldByName("matricula").setAsString("000123");
        pessoa.FieldByName("nome").setAsString("Ana Conceição Souza");
        pessoa.FieldByName("cargo").setAsString("Analista de Departamento Pessoal");
        pessoa.FieldByName("cpf").setAsString("12345678909");
        pessoa.Post();
        // The same field with the same value as in pessoa; it is the key by which the events
        // belong to the person.
        eventos.addFieldDef("matricula", TFieldType::ftString, 10);
        eventos.addFieldDef("codigo", TFieldType::ftInteger);
        eventos.addFieldDef("descricao", TFieldType::ftString, 60);
        eventos.addFieldDef("referencia", TFieldType::ftCurrency);
        eventos.addFieldDef("provento", TFieldType::ftCurrency);
        eventos.addFieldDef("desconto", TFieldType::ftCurrency);
        eventos.CreateDataSet();
        for (int i = 0; i < 20; ++i)
        {
            eventos.Append();
            eventos.FieldByName("matricula").setAsString("000123");
            eventos.FieldByName("codigo").setAsInteger(100 + i);
            eventos.FieldByName("descricao").setAsString("Evento de folha número " + std::to_string(i));
            eventos.FieldByName("referencia").setAsCurrency(Currency(30));
            // i % 3 is zero for 0, 3, ... 18, so 7 events fill desconto and 13 fill provento, the
            // other field staying unset. The totals are thus 8,641.92 and 16,049.28. The amount
            // comes from text, which avoids a binary floating-point value on the way.
            eventos.FieldByName(i % 3 ? "provento" : "desconto").setAsCurrency(Currency::fromDecimalText("1234.56"));
            eventos.Post();
        }
        params.CreateParam("ppCompetencia", TFieldType::ftString, TParamDirection::pdInput).setValue("03/2024");
    }
    // Passes addresses, not copies, of the datasets and parameters. The date is fixed, so the
    // input doesn't change from one day to the next.
    TDadosRelatorio dados() { return {{&pessoa, &eventos}, {"matricula"}, &params, EncodeDate(2024, 3, 15)}; }
};

// Write callback for cairo's PDF stream: adds up the sizes and drops the data, so the direct side
// stores no file. total is the pointer given when the surface was created and must point to a
// size_t.
cairo_status_t contar(void* total, const unsigned char*, unsigned int tamanho)
{
    *static_cast<size_t*>(total) += tamanho;
    // Any other status would put the surface into an error state.
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

static void BM_ContrachequePeloMotor(benchmark::State& state)
{
    TRegistroFuncoesRelatorio funcoes;
    // Parsed once outside the loop, so reading the template is not part of the measured time.
    const auto modelo = carregarModeloRelatorio(kContracheque, funcoes);
    TDadosContracheque d;
    const TMedidorPango medidor;
    const auto paginas = static_cast<size_t>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto lista = montarRelatorio(*modelo, d.dados(), medidor);
        // Repeats the first page up to the wanted count. With 20 the layout is timed once and the
        // drawing 20 times, as the direct side also draws one page 20 times. at(0) throws if the
        // layout gave no page.
        lista.paginas.resize(paginas, lista.paginas.at(0));
        const std::string pdf = gerarPdf(lista);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    // One item is one whole PDF whatever its page count, so the reported rate reads as PDFs per
    // second.
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_pdf"] = static_cast<double>(bytes);
}

// The same page drawn straight: the positions are fixed beforehand (taken once from the engine), and each iteration
// only draws texts, lines and boxes onto a fresh PDF surface.
static void BM_ContrachequeDireto(benchmark::State& state)
{
    TRegistroFuncoesRelatorio funcoes;
    TDadosContracheque d;
    // Copies the page out of the temporary report, which is gone at the end of this statement.
    const auto pagina =
        montarRelatorio(*carregarModeloRelatorio(kContracheque, funcoes), d.dados(), TMedidorPango()).paginas.at(0);
    // Millimetres to PDF points, 72 to the inch of 25.4 mm: the 210 x 297 mm page becomes about
    // 595.28 x 841.89 points.
    constexpr double k = 72.0 / 25.4;
    const auto paginas = state.range(0);
    size_t bytes = 0;
    for (auto _ : state)
    {
        // contar only adds, so without this reset the counter would hold the sum of all iterations
        // instead of one file.
        bytes = 0;
        cairo_surface_t* sup = cairo_pdf_surface_create_for_stream(contar, &bytes, 210 * k, 297 * k);
        cairo_t* cr = cairo_create(sup);
        // One layout serves all texts of the PDF; font and text are replaced for each text item.
        PangoLayout* layout = pango_cairo_create_layout(cr);
        for (int64_t p = 0; p < paginas; ++p)
        {
            for (const auto& it : pagina.itens)
            {
                if (it.tipo == TTipoItem::tiTexto)
                {
                    PangoFontDescription* f = pango_font_description_new();
                    pango_font_description_set_family(f, "Liberation Sans");
                    pango_font_description_set_weight(f, it.negrito ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                    // An absolute size is in device units, here points, times PANGO_SCALE (1024),
                    // and so doesn't depend on a screen resolution: 12 becomes 12288. tamanho is
                    // used without k, unlike the positions.
                    pango_font_description_set_absolute_size(f, it.tamanho * PANGO_SCALE);
                    // The layout keeps its own copy of the description, so it can be freed on the
                    // next line.
                    pango_layout_set_font_description(layout, f);
                    pango_font_description_free(f);
                    pango_layout_set_text(layout, it.texto.data(), static_cast<int>(it.texto.size()));
                    int w = 0;
                    // Measured after font and text are set, as both decide the width. The result
                    // is in Pango units, hence the division by PANGO_SCALE below.
                    pango_layout_get_size(layout, &w, nullptr);
                    double x = it.x * k;
                    // Starts the text its own width before the box's right edge. A box at 130 mm,
                    // 30 mm wide, ends at 453.54 points, so a text 50 points wide starts at
                    // 403.54. Other alignments start at the left edge.
                    if (it.alinhamento == TAlinhamento::taDireita)
                        x += it.largura * k - static_cast<double>(w) / PANGO_SCALE;
                    cairo_move_to(cr, x, it.y * k);
                    pango_cairo_show_layout(cr, layout);
                }
                else
                {
                    cairo_set_line_width(cr, it.espessura * k);
                    if (it.tipo == TTipoItem::tiCaixa)
                        cairo_rectangle(cr, it.x * k, it.y * k, it.largura * k, it.altura * k);
                    else
                    {
                        // Width and height act as offsets to the end point: a height of 0 gives a
                        // horizontal line.
                        cairo_move_to(cr, it.x * k, it.y * k);
                        cairo_line_to(cr, (it.x + it.largura) * k, (it.y + it.altura) * k);
                    }
                    // Stroking also clears the current path, so the next item doesn't draw this
                    // one again.
                    cairo_stroke(cr);
                }
            }
            // Ends the current page; without it the repeats would pile up on one sheet.
            cairo_show_page(cr);
        }
        g_object_unref(layout);
        cairo_destroy(cr);
        // Finishing writes the rest of the PDF through contar, so bytes is complete only after
        // this call, and must still exist when it is made.
        cairo_surface_finish(sup);
        cairo_surface_destroy(sup);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_pdf"] = static_cast<double>(bytes);
}

// Both sides run interleaved, their repetitions in random order, so that a change in the machine's load falls on
// both; each ratio is taken from the medians.
BENCHMARK(BM_ContrachequePeloMotor)
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
// Needs the same page counts as the engine's registration, since main looks for an equal count on
// both sides.
BENCHMARK(BM_ContrachequeDireto)
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

namespace
{
// The median of each benchmark and page count, and its PDF's bytes.
class RelatorPaginas : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Single runs and other aggregates such as mean and deviation are passed over. The key
        // joins function and argument, for example "BM_ContrachequePeloMotor/20".
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
            {
                const std::string chave = r.run_name.function_name + "/" + r.run_name.args;
                // The adjusted times are in the unit of the registration, milliseconds for both
                // sides.
                tempos[chave] = r.GetAdjustedRealTime();
                cpus[chave] = r.GetAdjustedCPUTime();
                if (const auto b = r.counters.find("bytes_pdf"); b != r.counters.end())
                    bytes[chave] = b->second.value;
            }
        // The base class still prints its usual table; without this call the console would show
        // only the ratios.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tempos, cpus, bytes;
};
} // namespace

int main(int argc, char** argv)
{
    return executarBenches<RelatorPaginas>(argc, argv, TOrdemBench::Intercalada, nullptr, [](RelatorPaginas& relator) {
        // Wall-clock and CPU medians: on a core other work shares, the CPU time is the steadier figure.
        const std::string prefixo = "BM_ContrachequePeloMotor/";
        // Walks the engine's entries and looks up the direct partner by page count:
        // "BM_ContrachequePeloMotor/20" leaves "20", which leads to "BM_ContrachequeDireto/20".
        for (const auto& [chave, motor] : relator.tempos)
        {
            if (chave.rfind(prefixo, 0) != 0)
                continue;
            const std::string paginas = chave.substr(prefixo.size());
            const std::string direto = "BM_ContrachequeDireto/" + paginas;
            // When only one side was run there is nothing to compare. Going on would make
            // operator[] insert a zero and then divide by it.
            if (!relator.tempos.count(direto))
                continue;
            // The engine is the numerator in all three ratios, so a value above 1 means it was
            // slower or its file larger.
            std::printf("Contracheque de %s página(s): motor %.3f ms (CPU %.3f), direto %.3f ms (CPU %.3f), razão "
                        "%.2f, pela CPU %.2f (meta: até 2); PDF %.0f bytes contra %.0f (%.2f)\n",
                        paginas.c_str(), motor, relator.cpus[chave], relator.tempos[direto], relator.cpus[direto],
                        motor / relator.tempos[direto], relator.cpus[chave] / relator.cpus[direto],
                        relator.bytes[chave], relator.bytes[direto], relator.bytes[chave] / relator.bytes[direto]);
        }
    });
}
