// The calculation run's side of the daily rules: the current mirror row and the person's programmed-day table are
// copied into a TDiaPonto, the rules applied, and the results written back into the row.
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "Texto.h"
#include "Variant.h"
#include "uCalculoPonto.h"
#include "uConstantesPonto.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <cmath>

namespace
{
TDateTime lido(const TField* f)
{
    return f == nullptr || f->IsNull() ? TDateTime() : HHMM(f->AsDateTime());
}

void escrever(TField* f, const std::optional<TDateTime>& v)
{
    if (v)
        f->setAsDateTime(*v);
}

int64_t minutos(TDateTime t)
{
    return std::llround(HHMM(t).value() * MinsPerDay);
}
} // namespace

void TCalculoPonto::lerConfigGrupo()
{
    TExADOQuery& g = *grupoBatimento;
    const auto hora = [&](const char* coluna) {
        TField& f = g.FieldByName(coluna);
        return f.IsNull() ? TDateTime() : f.AsDateTime();
    };
    fNoturno = TConfigNoturno();
    fNoturno.inicio = hora("adicNoturno_inicio");
    fNoturno.fim = hora("adicNoturno_fim");
    fNoturno.extensao = Trim(g.FieldByName("extensaoAdNoturno").AsString()) == "1";
    fNoturno.descontaIntervalo = Trim(g.FieldByName("interv_descAdicNoturno").AsString()) == "S";
    fNoturno.inicioDentroJanela = Trim(g.FieldByName("interv_IniDentroAdicNoturno").AsString()) == "1";
    TField& minimo = g.FieldByName("interv_InterHorasDescanso");
    fInterjornadaMinima = minimo.IsNull() ? std::nullopt : std::optional<TDateTime>(minimo.AsDateTime());
    fFaltaRescisao = Trim(g.FieldByName("calcularFaltaRescisao").AsString()) == "1";
}

TDiaPonto TCalculoPonto::diaAtual()
{
    TDiaPonto dia;
    dia.data = DateOf(espDataPonto->AsDateTime());
    for (size_t i = 0; i < 8; ++i)
    {
        dia.prog[i] = lido(espProgramado[i]);
        dia.real[i] = lido(espRealizado[i]);
    }
    dia.cargaHoraria = lido(espCargaHoraria);
    const int d = diaProgramacao();
    dia.tabela = pDiariaOk(d);
    if (dia.tabela && d >= 0 && d < static_cast<int>(programacao.dias().size()))
    {
        for (int i = 0; i < 8; ++i)
        {
            const TAjuste& s = programacao.slot(d, i);
            dia.intervalo[static_cast<size_t>(i)] = s.intervalo;
            dia.preAssinalado[static_cast<size_t>(i)] = s.preAssinalado;
            dia.descanso[static_cast<size_t>(i)] = s.descanso;
        }
        dia.duracaoIntervalo = programacao.dias()[static_cast<size_t>(d)].duracaoIntervalo;
    }
    dia.podeCalcularFalta = !(movDiaRescisao() && !fFaltaRescisao);
    dia.afastamentoHoras = movHorasAfastamento();
    if (dia.afastamentoHoras)
        dia.horasAfastamento = getHorasAfastamento();
    return dia;
}

TInterjornada TCalculoPonto::interjornadaAtual(const TDiaPonto& dia)
{
    TInterjornada i;
    if (!fInterjornadaMinima)
        return i;
    i.ativo = true;
    i.minimo = *fInterjornadaMinima;
    const int d = diaProgramacao();
    const bool tabela = !programacao.vazia() && d >= 0 && d < static_cast<int>(programacao.dias().size());
    if (d > 0 && tabela)
    {
        for (int slot = 7; slot >= 1 && i.ultimaSaida.isZero(); slot -= 2)
        {
            const TAjuste& s = programacao.slot(d - 1, slot);
            if (minutos(HHMM(s.realizado, false)) > 0 || s.ajustado)
                i.ultimaSaida = s.realizado;
        }
    }
    else
    {
        if (!fUltimaSaidaPeriodoAnterior->Active())
        {
            fUltimaSaidaPeriodoAnterior->ParamByName("InicioPeriodo").setValue(Variant(DateOf(fDataInicio)));
            fUltimaSaidaPeriodoAnterior->ParamByName("FimPeriodo").setValue(Variant(DateOf(fDataInicio)));
            if (fIndividual)
                fUltimaSaidaPeriodoAnterior->ParamByName("idPessoaProc").setValue(Variant(int64_t{idPessoaProc}));
            fUltimaSaidaPeriodoAnterior->Open();
        }
        TDateTime ultimo;
        if (fUltimaSaidaPeriodoAnterior->Locate("idPessoa", Variant(int64_t{idPessoaProc})) &&
            !fUltimaSaidaPeriodoAnterior->FieldByName("ultimo").IsNull())
            ultimo = fUltimaSaidaPeriodoAnterior->FieldByName("ultimo").AsDateTime();
        // The ignored punches of the day are taken off the last exit found.
        double ignorados = 0;
        for (TField* f : espIgnorado)
            if (!f->IsNull())
                ignorados += f->AsDateTime().value();
        i.ultimaSaida = TDateTime(std::max(0.0, ultimo.value() - ignorados));
    }
    if (tabela)
    {
        const TAjuste& primeiro = programacao.slot(d, 0);
        i.primeiroDisponivel = minutos(HHMM(primeiro.realizado, false)) > 0;
        i.primeiroReal = primeiro.realizado;
        i.primeiroProgramado = primeiro.programado;
    }
    (void)dia;
    return i;
}

void TCalculoPonto::calcularHoras()
{
    const TDiaPonto dia = diaAtual();
    TRegrasDiaPonto regras(controles, fNoturno);
    horasInterjornada = TDateTime();
    const THorasDia h = regras.calcularHoras(dia, interjornadaAtual(dia), [this](TDateTime faltas, TDateTime& trab) {
        processarJustificativasPreProc(faltas, trab);
    });
    horasInterjornada = h.horasInterjornada;
    escrever(espExtrasNoturnas, h.extrasNoturnas);
    escrever(espExtras, h.extras);
    escrever(espTrabalhadas, h.trabalhadas);
    if (h.faltas)
        escrever(espFaltas, h.faltas);
    else if (dia.afastamentoHoras)
        espFaltas->Clear();
    escrever(espNoturnas, h.noturnas);
    calcularSobreaviso();
}

void TCalculoPonto::tratarIrregularidade()
{
    if (!(espMovimentacao->IsNull() || movDiaRescisao() || movHorasAfastamento()) || programacao.vazia())
        return;
    const TDiaPonto dia = diaAtual();
    TRegrasDiaPonto regras(controles, fNoturno);
    const auto opcional = [](TField* f) {
        return f->IsNull() ? std::nullopt : std::optional<TDateTime>(HHMM(f->AsDateTime()));
    };
    const uint32_t set = regras.tratarIrregularidade(dia, lido(espTrabalhadas), opcional(espFaltas),
                                                     opcional(espExtras), horasInterjornada);
    // The weekly-rest mark the day loop set on this row before the day was calculated stays with the day's set.
    constexpr uint32_t DESCANSO_24H = uint32_t{1} << 30;
    const uint32_t anterior = espIrregular->IsNull() ? 0 : static_cast<uint32_t>(espIrregular->AsInteger());
    if (set != 0)
        espIrregular->setValue(Variant(int64_t{static_cast<int32_t>(set | (anterior & DESCANSO_24H))}));
}

void TCalculoPonto::calcularSobreaviso()
{
    if (espHorarioSobreaviso->IsNull() || espHorarioSobreaviso->AsInteger() == 0 || !horariosTrab)
        return;
    const int idSobreaviso = static_cast<int>(espHorarioSobreaviso->AsInteger());
    const int idNormal = espHorario->IsNull() ? 0 : static_cast<int>(espHorario->AsInteger());
    const TDateTime data = DateOf(espDataPonto->AsDateTime());
    const int d = diaProgramacao();
    const auto nome = [&](int id) {
        return horariosTrab->Locate("id", Variant(int64_t{id})) ? Trim(horariosTrab->FieldByName("horario").AsString())
                                                                : std::string();
    };

    const TSobreavisoDia sobreaviso =
        calcularHorasSobreaviso(*horariosTrab, idSobreaviso, idNormal, data, programacao, programacao.vazia() ? -1 : d);
    if (!sobreaviso.encontrado)
        return;
    if (sobreaviso.cargaZerada)
        addErro("O horario de sobreaviso " + std::to_string(idSobreaviso) + " - " + nome(idSobreaviso) +
                ", está com a carga horária zerada");
    if (sobreaviso.choque)
    {
        const std::string linha = DateToStr(data) + "| Horário normal: " + std::to_string(idNormal) + " - " +
                                  nome(idNormal) + "| Horário de sobreaviso: " + std::to_string(idSobreaviso) + " - " +
                                  nome(idSobreaviso);
        if (std::find(errosSobre.begin(), errosSobre.end(), linha) == errosSobre.end())
            errosSobre.push_back(linha);
    }
    const TDateTime ofertadas = sobreaviso.ofertadas;
    const TDateTime horas = sobreaviso.horas;
    if (minutos(horas) <= 0)
        return;
    espSobreaviso->setAsDateTime(HHMM(horas));
    if (minutos(horas) != minutos(ofertadas))
        addAdvertencia("No dia " + DateToStr(data) +
                       " o colaborador trabalhou durante o horário de sobreaviso, com isso foi lançado " +
                       getTextMais24Horas(horas) + " horas de sobreaviso");
}
