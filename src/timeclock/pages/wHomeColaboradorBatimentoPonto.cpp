#include "wHomeColaboradorBatimentoPonto.h"

#include "ADOConnection.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "uIndisponivel.h"
#include "uPoolConexao.h"

#include <cmath>
#include <stdexcept>

std::string registrarBatimento(TADOConnection& conexao, int32_t idPessoa)
{
    const std::string id = std::to_string(idPessoa);
    const char* valores[] = {id.c_str()};
    const TPgResult r =
        conexao.executar("select to_char(pck_kv9_ponto.registrarBatimento($1), 'DD/MM/YYYY HH24:MI')", 1, valores);
    return r.linhas() == 0 || r.nulo(0, 0) ? std::string() : std::string(r.valor(0, 0));
}

TWebHomeColaboradorBatimentoPonto::TWebHomeColaboradorBatimentoPonto(TIWApplication& app)
    : TWebModeloHomeColaborador(app)
{
    Title = "Batimento de ponto";
    processor->Template = "webHomeColaboradorBatimentoPonto.html";
    lblNomeColaborador = Create<TIWLabelRH>("lblNomeColaborador");
    lblApelidoColaborador = Create<TIWLabelRH>("lblApelidoColaborador");
    lblCPFColaborador = Create<TIWLabelRH>("lblCPFColaborador");
    lblHoraAtualServidor = Create<TIWLabelRH>("lblHoraAtualServidor");
    lnkEfetuarBatimento = Create<TIWLinkRH>("lnkEfetuarBatimento");
    lnkEfetuarBatimento->Caption = "Efetuar Batimento";
    lnkEfetuarBatimento->Css = "pull-left btn btn-primary btn-footer btn-incluir";
    lnkEfetuarBatimento->OnClick = [this](TIWControl*) { lnkEfetuarBatimentoClick(); };
}

void TWebHomeColaboradorBatimentoPonto::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    lblNomeColaborador->Caption = textoCampo(colaborador(), "nome");
    lblApelidoColaborador->Caption = textoCampo(colaborador(), "apelido");
    lblCPFColaborador->Caption = FormatMaskText("000\\.000\\.000\\-00;0;_", Trim(textoCampo(colaborador(), "cpf")));
    registrado = false;
    fDataHoraBatida.clear();
}

void TWebHomeColaboradorBatimentoPonto::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    // The web server's clock; the punch takes the database server's.
    const TDateTime agora = Now();
    lblHoraAtualServidor->Caption = FormatDateTime("dd/mm/yyyy hh:nn:ss", agora);
    // The browser moves it on every second from the time sent, not from its own clock, which may be wrong: the
    // server's wall time goes as milliseconds read back as UTC, so no time zone of the browser's applies.
    const auto ms = std::llround((agora.value() - 25569.0) * 86400000.0);
    AddReadyLine("(function (id, servidor) {"
                 " var inicio = Date.now();"
                 " var dois = function (n) { return (n < 10 ? '0' : '') + n; };"
                 " clearInterval(window.qxRelogioServidor);"
                 " window.qxRelogioServidor = setInterval(function () {"
                 " var el = document.getElementById(id); if (!el) return;"
                 " var d = new Date(servidor + Date.now() - inicio);"
                 " el.textContent = dois(d.getUTCDate()) + '/' + dois(d.getUTCMonth() + 1) + '/' + d.getUTCFullYear()"
                 " + ' ' + dois(d.getUTCHours()) + ':' + dois(d.getUTCMinutes()) + ':' + dois(d.getUTCSeconds());"
                 " }, 1000);"
                 "})('" +
                 lblHoraAtualServidor->HTMLName() + "', " + std::to_string(ms) + ");");
}

// The person is always the session's employee login. One punch per visit: a second click (a double click reaches the
// server twice) registers nothing more.
void TWebHomeColaboradorBatimentoPonto::lnkEfetuarBatimentoClick()
{
    if (registrado)
        return;
    try
    {
        auto lease = wPoolConexao().obter(false);
        fDataHoraBatida = registrarBatimento(*lease, idColaborador());
        registrado = !fDataHoraBatida.empty();
    }
    catch (const std::exception&)
    {
        registrado = false;
        // The failure's text (the database's) is for the log; the user reads the incident it is filed under.
        relancarParaOLog("falha ao registrar o batimento");
    }
    if (!registrado)
    {
        UserMessage("Não foi possível registrar o batimento.", "Atenção");
        return;
    }
    UserMessage("Batimento registrado com sucesso.\r\nHora do batimento: " + fDataHoraBatida, "Informação");
    Release();
    abrirPagina("TWebHomeColaborador");
}
