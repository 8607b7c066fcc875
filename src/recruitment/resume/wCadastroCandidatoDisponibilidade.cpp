#include "wCadastroCandidatoDisponibilidade.h"

#include "IWCheckboxRH.h"
#include "IWTemplateProcessorHTMLRH.h"

TwebCadastroCandidatoDisponibilidade::TwebCadastroCandidatoDisponibilidade(TIWApplication& app)
    : TwebCadastroCandidato(app)
{
    processor->Template = "webCadastroCandidatoDisponibilidade.html";
    const std::tuple<TIWCheckboxRH* TwebCadastroCandidatoDisponibilidade::*, const char*, const char*, const char*>
        definicao[] = {
            {&TwebCadastroCandidatoDisponibilidade::ckbPossuiCarro, "ckbPossuiCarro", "Possui Carro", "possuiCarro"},
            {&TwebCadastroCandidatoDisponibilidade::ckbpossuiHabilitacao, "ckbpossuiHabilitacao", "Possui Habilitação",
             "possuiHabilitacao"},
            {&TwebCadastroCandidatoDisponibilidade::ckbDispPeriodo, "ckbDispPeriodo",
             "Disponibilidade para trabalhar em período integral", "disp_periodoIntegral"},
            {&TwebCadastroCandidatoDisponibilidade::ckbDispPerNoturno, "ckbDispPerNoturno",
             "Disponibilidade para trabalhar em período noturno", "disp_periodoNoturno"},
            {&TwebCadastroCandidatoDisponibilidade::ckbMeioPeriodo, "ckbMeioPeriodo",
             "Disponibilidade para trabalhar meio período", "disp_meioPeriodo"},
            {&TwebCadastroCandidatoDisponibilidade::ckbOutroPeriodo, "ckbOutroPeriodo",
             "Disponibilidade para trabalhar em outro período", "disp_outroPeriodo"},
            {&TwebCadastroCandidatoDisponibilidade::ckbOutraCidade, "ckbOutraCidade",
             "Disponibilidade para mudar de cidade", "disp_outraCidade"},
            {&TwebCadastroCandidatoDisponibilidade::ckbOutroEstado, "ckbOutroEstado",
             "Disponibilidade para mudar de estado", "disp_outroEstado"},
            {&TwebCadastroCandidatoDisponibilidade::ckbOutroPais, "ckbOutroPais", "Disponibilidade para mudar de país",
             "disp_outroPais"},
        };
    for (const auto& [membro, nome, caption, coluna] : definicao)
    {
        this->*membro = Create<TIWCheckboxRH>(nome);
        (this->*membro)->Caption = caption;
        caixas.emplace_back(this->*membro, coluna);
    }
}

void TwebCadastroCandidatoDisponibilidade::setup()
{
    if (TDataSet* ds = DataSource1.DataSet)
        for (auto& [caixa, coluna] : caixas)
            caixa->Checked = ds->FieldByName(coluna).AsString() == "S";
}

void TwebCadastroCandidatoDisponibilidade::salvar()
{
    if (TDataSet* ds = candidato())
        for (auto& [caixa, coluna] : caixas)
            ds->FieldByName(coluna).setAsString(caixa->Checked ? "S" : "N");
    TwebCadastroCandidato::salvar();
}
