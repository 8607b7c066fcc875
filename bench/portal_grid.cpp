// The grid's render is linear in its rows: 10,000 rows of 8 columns should take at most 12 times the time of 1,000.
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWRenderContext.h"
#include "IWServer.h"

#include <benchmark/benchmark.h>

namespace
{

// Measures how the render time of a TIWDBGridRH grows with its rows. The dataset is filled and
// bound to the grid before the timed loop, so only the context, the tag tree and its HTML text are
// timed.
class TFormaBench : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};

void BM_GradeRender(benchmark::State& state)
{
    TIWServer server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication app(server, "bench");
    auto* form = app.CreateForm<TFormaBench>();
    TDataSet ds;
    for (int c = 0; c < 8; ++c)
        ds.addFieldDef("c" + std::to_string(c), TFieldType::ftString, 40);
    ds.CreateDataSet();
    for (int64_t r = 0; r < state.range(0); ++r)
    {
        ds.Append();
        // The angle brackets put characters special to HTML into each cell.
        for (int c = 0; c < 8; ++c)
            ds.Fields(c).setAsString("linha " + std::to_string(r) + " <" + std::to_string(c) + ">");
        ds.Post();
    }
    // Keeps the address of ds, so ds must outlive the loop.
    TDataSource fonte{&ds};
    auto* grade = form->Create<TIWDBGridRH>("dbgBench");
    grade->DataSource = &fonte;
    grade->Css = "table";
    grade->GenerateCellID = true;
    for (int c = 0; c < 8; ++c)
        grade->Columns.push_back({"c" + std::to_string(c), "Coluna " + std::to_string(c), ""});
    for (auto _ : state)
    {
        TIWRenderContext context(*form);
        auto tag = grade->RenderTag(context);
        std::string html = tag->Render();
        benchmark::DoNotOptimize(html);
    }
    // Gives the row count as N, against which the registration's oN fit is made.
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_GradeRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
